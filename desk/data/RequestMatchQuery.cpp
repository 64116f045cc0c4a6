/*
 * Builds the SQL text and named binds of a request-to-listings statement as a MatchStatement, a
 * list of lines plus a list of binds. With stored lists, the towns are joined from
 * RICHIESTE_COMUNI and the two type lists are tested by MatchSql::listHolds against a request ID
 * expression. With given lists, each ID becomes its own bound parameter. Both paths of build()
 * then append the shared MatchSql conditions and the price order, and bind every bound and wish by
 * name. buildStored() instead reads the bounds from the joined RICHIESTE row, so its only bind is
 * ID_RICHIESTA.
 */
#include "desk/data/RequestMatchQuery.h"

#include "desk/data/MatchSql.h"

#include "platform/db/IdList.h"

namespace desk::data {

namespace {

using Bind = MatchStatement::Bind;
using Form = MatchStatement::BindForm;

// An empty optional becomes an invalid QVariant, which binds as SQL null, while a stated 0 binds
// as 0. An unset priceMin gives null; priceMin 0 gives QVariant(0.0).
template <class T> QVariant orNull(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// "and L.ID_COMUNE in (:COMUNE_1, ...)", split into several IN lists joined by "or" when the
// list is longer than the engine takes in one.
void addGivenList(MatchStatement &s, const QString &column, const QString &prefix,
                  const QList<int> &ids)
{
    // An empty list adds a condition no row meets, so the statement returns nothing, as
    // Lists::Given promises for an empty list.
    if (ids.isEmpty()) {
        s.lines << QStringLiteral("and 0=1");
        return;
    }
    QStringList lists;
    // The counter runs across all chunks, so names stay unique in the whole statement. If the IDs
    // fall into two chunks, the second chunk's names continue from the last number of the first
    // instead of restarting at 1.
    int n = 0;
    platform::db::forEachIdChunk(ids, [&](const QList<int> &chunk) {
        QStringList names;
        for (int id : chunk) {
            const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++n);
            names << QLatin1Char(':') + name;
            s.binds << Bind{name, Form::Integer, id};
        }
        // Each chunk yields one IN list over that chunk's parameter names.
        lists << QStringLiteral("%1 in (%2)").arg(column, names.join(QStringLiteral(",")));
    });
    // A single list is added as a plain "and". Several are put in parentheses so that the "or"
    // between them stays inside this one condition and does not split the whole where clause.
    if (lists.size() == 1)
        s.lines << QStringLiteral("and ") + lists.first();
    else
        s.lines << QStringLiteral("and (") + lists.join(QStringLiteral(" or ")) + u')';
}

// The two type lists read from their tables for the request of the given ID expression (the
// town list is joined).
void addStoredTypes(MatchStatement &s, const QString &request, const MatchSql::Listing &l)
{
    // Both type conditions use the request expression the caller passes. The stored branch of
    // build() and buildStored() differ here only in that expression: a bound ID or the joined
    // row's column.
    s.lines << QStringLiteral("and ") + MatchSql::listHolds(QStringLiteral("RICHIESTE_TIP_ANNUNCI"),
                                                            QStringLiteral("ID_TIP_ANNUNCIO"),
                                                            request, l.listingType)
            << QStringLiteral("and ") +
                   MatchSql::listHolds(QStringLiteral("RICHIESTE_TIP_IMMOBILI"),
                                       QStringLiteral("ID_TIP_IMMOBILE"), request, l.propertyType);
}

// Both builders share this order; the listing ID breaks ties between equal prices so the row order
// is fixed.
const QString kOrder = QStringLiteral("order by L.PREZZO, L.ID_ANNUNCIO_IMMOBILE");

} // namespace

MatchStatement RequestMatchQuery::build(const RequestCriteria &r, Lists lists)
{
    // Listing columns are named under the alias L, which every select below uses for
    // ANNUNCI_IMMOBILI.
    const MatchSql::Listing l = MatchSql::Listing::stored(QStringLiteral("L"));
    MatchStatement s;
    if (lists == Lists::Stored) {
        // A town listed twice joins twice: distinct, the order's column selected with it.
        const QString request = QStringLiteral("cast(:ID_RICHIESTA as integer)");
        s.lines << QStringLiteral("select distinct L.ID_ANNUNCIO_IMMOBILE, L.PREZZO from "
                                  "RICHIESTE_COMUNI RC join ANNUNCI_IMMOBILI L on "
                                  "L.ID_COMUNE=RC.ID_COMUNE where RC.ID_RICHIESTA=%1 and "
                                  "L.ELIMINATO='N'")
                       .arg(request);
        addStoredTypes(s, request, l);
        // Only the stored branch binds the ID; the given branch never reads r.id, so an unsaved
        // request with ID 0 works there.
        s.binds << Bind{QStringLiteral("ID_RICHIESTA"), Form::Integer, r.id};
    } else {
        s.lines << QStringLiteral("select L.ID_ANNUNCIO_IMMOBILE, L.PREZZO from "
                                  "ANNUNCI_IMMOBILI L where L.ELIMINATO='N'");
        // Each list gets its own prefix, so COMUNE_n, TIP_IMMOBILE_n and TIP_ANNUNCIO_n names
        // cannot collide.
        addGivenList(s, l.town, QStringLiteral("COMUNE"), r.townIds);
        addGivenList(s, l.propertyType, QStringLiteral("TIP_IMMOBILE"), r.propertyTypeIds);
        addGivenList(s, l.listingType, QStringLiteral("TIP_ANNUNCIO"), r.listingTypeIds);
    }
    // Request::given() is used in both branches of build(), so bounds and wishes always come from
    // the binds below and never from stored request columns.
    s.lines << MatchSql::conditions(l, MatchSql::Request::given()) << kOrder;
    // Texts are bound as the criteria hold them, untrimmed; each unset optional binds as null
    // through orNull.
    s.binds << Bind{QStringLiteral("PREZZO_MIN"), Form::Double, orNull(r.priceMin)}
            << Bind{QStringLiteral("PREZZO_MAX"), Form::Double, orNull(r.priceMax)}
            << Bind{QStringLiteral("MQ_MIN"), Form::Double, orNull(r.areaMin)}
            << Bind{QStringLiteral("MQ_MAX"), Form::Double, orNull(r.areaMax)}
            << Bind{QStringLiteral("NR_LOCALI_MIN"), Form::Integer, orNull(r.roomsMin)}
            << Bind{QStringLiteral("NR_LOCALI_MAX"), Form::Integer, orNull(r.roomsMax)}
            << Bind{QStringLiteral("NR_SERVIZI_MIN"), Form::Integer, orNull(r.bathroomsMin)}
            << Bind{QStringLiteral("NR_SERVIZI_MAX"), Form::Integer, orNull(r.bathroomsMax)}
            << Bind{QStringLiteral("NR_CAMERE_MIN"), Form::Integer, orNull(r.bedroomsMin)}
            << Bind{QStringLiteral("NR_CAMERE_MAX"), Form::Integer, orNull(r.bedroomsMax)}
            << Bind{QStringLiteral("LOCALITA"), Form::Text, orNull(r.locality)}
            << Bind{QStringLiteral("BOX_AUTO"), Form::Text, orNull(r.garage)}
            << Bind{QStringLiteral("BALCONE"), Form::Text, orNull(r.balcony)}
            << Bind{QStringLiteral("TERRAZZO"), Form::Text, orNull(r.terrace)}
            << Bind{QStringLiteral("CANTINA"), Form::Text, orNull(r.cellar)}
            << Bind{QStringLiteral("GIARDINO"), Form::Text, orNull(r.garden)}
            << Bind{QStringLiteral("SPAZIO_APERTO"), Form::Text, orNull(r.openSpace)}
            << Bind{QStringLiteral("CONDIZIONI"), Form::Text, orNull(r.condition)}
            << Bind{QStringLiteral("ASCENSORE"), Form::Text, orNull(r.lift)}
            << Bind{QStringLiteral("CONDIZIONATORE"), Form::Text, orNull(r.airConditioning)};
    return s;
}

// RICHIESTE is joined as R so that the conditions can read the request's bounds and wishes from
// its columns rather than from binds.
MatchStatement RequestMatchQuery::buildStored(int requestId)
{
    const MatchSql::Listing l = MatchSql::Listing::stored(QStringLiteral("L"));
    MatchStatement s;
    s.lines << QStringLiteral("select distinct L.ID_ANNUNCIO_IMMOBILE, L.PREZZO from RICHIESTE R "
                              "join RICHIESTE_COMUNI RC on RC.ID_RICHIESTA=R.ID_RICHIESTA join "
                              "ANNUNCI_IMMOBILI L on L.ID_COMUNE=RC.ID_COMUNE where "
                              "R.ID_RICHIESTA=:ID_RICHIESTA and L.ELIMINATO='N'");
    // The request expression is the joined row's column, so the type lists are tested against the
    // row being read and not against a bound value.
    addStoredTypes(s, QStringLiteral("R.ID_RICHIESTA"), l);
    s.lines << MatchSql::conditions(l, MatchSql::Request::stored(QStringLiteral("R"))) << kOrder;
    s.binds << Bind{QStringLiteral("ID_RICHIESTA"), Form::Integer, requestId};
    return s;
}

} // namespace desk::data
