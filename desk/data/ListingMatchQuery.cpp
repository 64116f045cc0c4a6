#include "desk/data/ListingMatchQuery.h"

#include "desk/data/SqlSemantics.h"

namespace desk::data {

namespace {

using Form = MatchStatement::BindForm;

void addRange(MatchStatement &s, const QString &column, const QString &parameter)
{
    s.lines << QStringLiteral("and ((R.%1_MIN<=:%2) or (R.%1_MIN=0))").arg(column, parameter)
            << QStringLiteral("and ((R.%1_MAX>=:%2) or (R.%1_MAX=0))").arg(column, parameter);
}

// A three-state feature with its plain pair of clauses.
void addFeature(MatchStatement &s, const std::optional<QString> &value, const QString &column)
{
    if (SqlSemantics::isExactly(value, u"S"))
        s.lines << QStringLiteral("and ((R.%1='S') or (R.%1='N'))").arg(column);
    else if (SqlSemantics::isExactly(value, u"N"))
        s.lines << QStringLiteral("and ((R.%1='N'))").arg(column);
}

} // namespace

MatchStatement ListingMatchQuery::build(const ListingCriteria &l)
{
    MatchStatement s;
    s.lines << QStringLiteral(
        "select distinct ID_RICHIESTA from RICHIESTE R left join RICHIESTE_COMUNI RC on "
        "RC.id_richiesta=R.id_richiesta left join RICHIESTE_TIP_ANNUNCI RA on "
        "RA.id_richiesta=R.id_richiesta left join RICHIESTE_TIP_IMMOBILI RI on "
        "RI.id_richiesta=R.id_richiesta where (RC.id_comune=:ID_COMUNE) and "
        "(RA.id_tip_annuncio=:ID_TIP_ANNUNCIO) and (RI.id_tip_immobile=:ID_TIP_IMMOBILE)");
    s.binds << MatchStatement::Bind{QStringLiteral("ID_COMUNE"), Form::Integer, l.townId}
            << MatchStatement::Bind{QStringLiteral("ID_TIP_ANNUNCIO"), Form::Integer,
                                    l.listingTypeId}
            << MatchStatement::Bind{QStringLiteral("ID_TIP_IMMOBILE"), Form::Integer,
                                    l.propertyTypeId};

    if (l.price.value_or(0) != 0) {
        addRange(s, QStringLiteral("PREZZO"), QStringLiteral("PREZZO"));
        s.binds << MatchStatement::Bind{QStringLiteral("PREZZO"), Form::Currency, *l.price};
    }
    if (l.area.value_or(0) != 0) {
        addRange(s, QStringLiteral("MQ"), QStringLiteral("MQ"));
        s.binds << MatchStatement::Bind{QStringLiteral("MQ"), Form::Double, *l.area};
    }
    if (l.rooms.value_or(0) != 0) {
        addRange(s, QStringLiteral("NR_LOCALI"), QStringLiteral("NR_LOCALI"));
        s.binds << MatchStatement::Bind{QStringLiteral("NR_LOCALI"), Form::Integer,
                                        SqlSemantics::roundHalfEven(*l.rooms)};
    }
    if (l.bathrooms.value_or(0) != 0) {
        addRange(s, QStringLiteral("NR_SERVIZI"), QStringLiteral("NR_SERVIZI"));
        s.binds << MatchStatement::Bind{QStringLiteral("NR_SERVIZI"), Form::Integer,
                                        SqlSemantics::roundHalfEven(*l.bathrooms)};
    }
    if (l.bedrooms.value_or(0) != 0) {
        addRange(s, QStringLiteral("NR_CAMERE"), QStringLiteral("NR_CAMERE"));
        s.binds << MatchStatement::Bind{QStringLiteral("NR_CAMERE"), Form::Integer, *l.bedrooms};
    }
    if (SqlSemantics::isStated(l.locality)) {
        s.lines << QStringLiteral("and ((R.LOCALITA=:LOCALITA) or (R.LOCALITA=''))");
        s.binds << MatchStatement::Bind{QStringLiteral("LOCALITA"), Form::Text,
                                        SqlSemantics::trimmed(*l.locality)};
    }
    if (SqlSemantics::isStated(l.garage) && !SqlSemantics::isExactly(l.garage, u"nessuno")) {
        s.lines << QStringLiteral("and ((R.BOX_AUTO=:BOX_AUTO) or (R.BOX_AUTO=''))");
        QString garage = *l.garage;
        if (garage == u"singolo")
            garage = QStringLiteral("box singolo");
        else if (garage == u"doppio")
            garage = QStringLiteral("box doppio");
        s.binds << MatchStatement::Bind{QStringLiteral("BOX_AUTO"), Form::Text, garage};
    }
    addFeature(s, l.balcony, QStringLiteral("BALCONE"));
    if (SqlSemantics::isExactly(l.terrace, u"S"))
        s.lines << QStringLiteral("and ((R.TERRAZZO='S') or (R.TERRAZZO='N') or "
                                  "(R.SPAZIO_APERTO='S') or (SPAZIO_APERTO='N'))");
    else if (SqlSemantics::isExactly(l.terrace, u"N"))
        s.lines << QStringLiteral("and ((R.TERRAZZO='N'))");
    addFeature(s, l.cellar, QStringLiteral("CANTINA"));
    if (SqlSemantics::isStated(l.garden) && !SqlSemantics::isExactly(l.garden, u"nessuno"))
        s.lines << QStringLiteral("and ((R.GIARDINO='S') or (R.GIARDINO='N') or "
                                  "(R.SPAZIO_APERTO='S') or (SPAZIO_APERTO='N'))");
    else if (SqlSemantics::isExactly(l.garden, u"nessuno"))
        s.lines << QStringLiteral("and ((R.GIARDINO='N'))");
    if (SqlSemantics::isStated(l.condition)) {
        s.lines << QStringLiteral("and ((R.CONDIZIONI=:CONDIZIONI) or (R.CONDIZIONI=''))");
        s.binds << MatchStatement::Bind{QStringLiteral("CONDIZIONI"), Form::Text, *l.condition};
    }
    addFeature(s, l.lift, QStringLiteral("ASCENSORE"));
    addFeature(s, l.airConditioning, QStringLiteral("CONDIZIONATORE"));
    return s;
}

} // namespace desk::data
