#include "desk/data/RequestMatchQuery.h"

#include "desk/data/SqlSemantics.h"

#include "platform/db/IdList.h"

namespace desk::data {

namespace {

using Form = MatchStatement::BindForm;

// "and ID_COMUNE in (:COMUNE_1, ...)", split into several IN lists joined by "or" when the
// list is longer than the engine takes in one.
void addGivenList(MatchStatement &s, const QString &column, const QString &prefix,
                  const QList<int> &ids)
{
    if (ids.isEmpty()) {
        s.lines << QStringLiteral("and 0=1");
        return;
    }
    QStringList lists;
    int n = 0;
    platform::db::forEachIdChunk(ids, [&](const QList<int> &chunk) {
        QStringList names;
        for (int id : chunk) {
            const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++n);
            names << QLatin1Char(':') + name;
            s.binds << MatchStatement::Bind{name, Form::Integer, id};
        }
        lists << QStringLiteral("%1 in (%2)").arg(column, names.join(QStringLiteral(",")));
    });
    if (lists.size() == 1)
        s.lines << QStringLiteral("and ") + lists.first();
    else
        s.lines << QStringLiteral("and (") + lists.join(QStringLiteral(" or ")) + u')';
}

void addBound(MatchStatement &s, const QString &column, const QString &parameter, bool lower,
              Form form, const QVariant &value)
{
    s.lines << QStringLiteral("and ((%1%2:%3) or (%1=0) or (%1 is null))")
                   .arg(column, lower ? QStringLiteral(">=") : QStringLiteral("<="), parameter);
    s.binds << MatchStatement::Bind{parameter, form, value};
}

template <class T>
void addRange(MatchStatement &s, const QString &column, const std::optional<T> &min,
              const std::optional<T> &max, Form form)
{
    if (min.value_or(0) != 0)
        addBound(s, column, column + QStringLiteral("_MIN"), true, form, *min);
    if (max.value_or(0) != 0)
        addBound(s, column, column + QStringLiteral("_MAX"), false, form, *max);
}

void addFlag(MatchStatement &s, const std::optional<QString> &flag, const QString &column)
{
    if (SqlSemantics::isExactly(flag, u"S"))
        s.lines << QStringLiteral("and ((%1='S') or (%1 is null))").arg(column);
}

void addGarden(MatchStatement &s, const RequestCriteria &r)
{
    if (SqlSemantics::isExactly(r.garden, u"S"))
        s.lines << QStringLiteral(
            "and ((GIARDINO='privato') or (GIARDINO='comune') or (GIARDINO=''))");
}

void addOpenSpace(MatchStatement &s, const RequestCriteria &r)
{
    if (SqlSemantics::isExactly(r.openSpace, u"S"))
        s.lines << QStringLiteral("and ((TERRAZZO='S') or (TERRAZZO is null) or "
                                  "(GIARDINO='privato') or (GIARDINO='comune') or "
                                  "(GIARDINO=''))");
}

void addCondition(MatchStatement &s, const RequestCriteria &r)
{
    if (r.condition && !r.condition->isEmpty()) {
        s.lines << QStringLiteral("and ((CONDIZIONI=:CONDIZIONI) or (CONDIZIONI is null))");
        s.binds << MatchStatement::Bind{QStringLiteral("CONDIZIONI"), Form::Text, *r.condition};
    }
}

} // namespace

MatchStatement RequestMatchQuery::build(const RequestCriteria &r, Lists lists)
{
    MatchStatement s;
    if (lists == Lists::Stored) {
        s.lines << QStringLiteral(
            "select distinct ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI where ELIMINATO='N' "
            "and ID_COMUNE in (select ID_COMUNE from RICHIESTE_COMUNI where "
            "ID_RICHIESTA=:ID_RICHIESTA) and ID_TIPOLOGIA_IMMOBILE in (select ID_TIP_IMMOBILE "
            "from RICHIESTE_TIP_IMMOBILI where ID_RICHIESTA=:ID_RICHIESTA) and "
            "ID_TIPOLOGIA_ANNUNCIO in (select ID_TIP_ANNUNCIO from RICHIESTE_TIP_ANNUNCI "
            "where ID_RICHIESTA=:ID_RICHIESTA) ");
        s.binds << MatchStatement::Bind{QStringLiteral("ID_RICHIESTA"), Form::Integer, r.id};
    } else {
        s.lines << QStringLiteral(
            "select distinct ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI where ELIMINATO='N' ");
        addGivenList(s, QStringLiteral("ID_COMUNE"), QStringLiteral("COMUNE"), r.townIds);
        addGivenList(s, QStringLiteral("ID_TIPOLOGIA_IMMOBILE"), QStringLiteral("TIP_IMMOBILE"),
                     r.propertyTypeIds);
        addGivenList(s, QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), QStringLiteral("TIP_ANNUNCIO"),
                     r.listingTypeIds);
    }

    addRange(s, QStringLiteral("PREZZO"), r.priceMin, r.priceMax, Form::Currency);
    addRange(s, QStringLiteral("MQ"), r.areaMin, r.areaMax, Form::Double);
    addRange(s, QStringLiteral("NR_LOCALI"), r.roomsMin, r.roomsMax, Form::Integer);
    addRange(s, QStringLiteral("NR_SERVIZI"), r.bathroomsMin, r.bathroomsMax, Form::Integer);
    addRange(s, QStringLiteral("NR_CAMERE"), r.bedroomsMin, r.bedroomsMax, Form::Integer);

    if (r.locality && !SqlSemantics::trimmed(*r.locality).isEmpty()) {
        s.lines << QStringLiteral(
            "and ((LOCALITA=:LOCALITA) or (LOCALITA='') or (LOCALITA is null))");
        s.binds << MatchStatement::Bind{QStringLiteral("LOCALITA"), Form::Text,
                                        SqlSemantics::trimmed(*r.locality)};
    }
    if (SqlSemantics::isExactly(r.garage, u"box singolo"))
        s.lines << QStringLiteral("and ((BOX_AUTO='singolo') or (BOX_AUTO=''))");
    else if (SqlSemantics::isExactly(r.garage, u"box doppio"))
        s.lines << QStringLiteral("and ((BOX_AUTO='doppio') or (BOX_AUTO=''))");
    else if (SqlSemantics::isExactly(r.garage, u"posto auto"))
        s.lines << QStringLiteral("and ((BOX_AUTO='singolo') or (BOX_AUTO='doppio') or "
                                  "(BOX_AUTO='posto auto') or (BOX_AUTO=''))");

    if (lists == Lists::Stored) {
        addFlag(s, r.balcony, QStringLiteral("BALCONE"));
        addFlag(s, r.terrace, QStringLiteral("TERRAZZO"));
        addGarden(s, r);
        addOpenSpace(s, r);
        addFlag(s, r.cellar, QStringLiteral("CANTINA"));
    } else {
        addFlag(s, r.terrace, QStringLiteral("TERRAZZO"));
        addGarden(s, r);
        addOpenSpace(s, r);
        addFlag(s, r.balcony, QStringLiteral("BALCONE"));
        addFlag(s, r.cellar, QStringLiteral("CANTINA"));
    }
    addCondition(s, r);
    addFlag(s, r.lift, QStringLiteral("ASCENSORE"));
    addFlag(s, r.airConditioning, QStringLiteral("CONDIZIONATORE"));
    s.lines << QStringLiteral("order by PREZZO");
    return s;
}

} // namespace desk::data
