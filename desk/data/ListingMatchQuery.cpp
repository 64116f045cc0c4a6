/*
 * Builds the listing-to-requests MatchStatement in two forms that share one tail. toRequests takes
 * a head that selects the requests listing the listing's town. It appends the two type-list tests
 * and MatchSql's conditions, and orders by request ID. build binds every criterion of a
 * ListingCriteria, with absent values as null. buildStored makes the statement read the listing's
 * own columns under alias L and binds only its ID.
 */
#include "desk/data/ListingMatchQuery.h"

#include "desk/data/MatchSql.h"

namespace desk::data {

namespace {

using Bind = MatchStatement::Bind;
using Form = MatchStatement::BindForm;

// An empty optional becomes a null QVariant, so a missing value stays distinct from 0 and from the
// empty text.
template <class T> QVariant orNull(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The head (the requests listing the listing's town, joined: a town listed twice joins
// twice, hence distinct), then the two type lists and the rule.
MatchStatement toRequests(const QString &head, const MatchSql::Listing &l)
{
    const QString request = QStringLiteral("R.ID_RICHIESTA");
    MatchStatement s;
    s.lines << head
            << QStringLiteral("and ") + MatchSql::listHolds(QStringLiteral("RICHIESTE_TIP_ANNUNCI"),
                                                            QStringLiteral("ID_TIP_ANNUNCIO"),
                                                            request, l.listingType)
            << QStringLiteral("and ") +
                   MatchSql::listHolds(QStringLiteral("RICHIESTE_TIP_IMMOBILI"),
                                       QStringLiteral("ID_TIP_IMMOBILE"), request, l.propertyType);
    // Compares the listing's values with the request columns stored under alias R.
    s.lines << MatchSql::conditions(l, MatchSql::Request::stored(QStringLiteral("R")));
    s.lines << QStringLiteral("order by R.ID_RICHIESTA");
    return s;
}

} // namespace

MatchStatement ListingMatchQuery::build(const ListingCriteria &l)
{
    // given describes the listing through named binds rather than stored columns. Its town text
    // fills the head's %1.
    const MatchSql::Listing given = MatchSql::Listing::given();
    MatchStatement s = toRequests(
        QStringLiteral("select distinct R.ID_RICHIESTA from RICHIESTE_COMUNI RC join RICHIESTE R "
                       "on R.ID_RICHIESTA=RC.ID_RICHIESTA where RC.ID_COMUNE=%1")
            .arg(given.town),
        given);
    // One bind per criterion except ELIMINATO, which the matching ignores. Bedrooms is bound as an
    // integer, matching its int optional.
    s.binds << Bind{QStringLiteral("ID_COMUNE"), Form::Integer, l.townId}
            << Bind{QStringLiteral("ID_TIP_ANNUNCIO"), Form::Integer, l.listingTypeId}
            << Bind{QStringLiteral("ID_TIP_IMMOBILE"), Form::Integer, l.propertyTypeId}
            << Bind{QStringLiteral("PREZZO"), Form::Double, orNull(l.price)}
            << Bind{QStringLiteral("MQ"), Form::Double, orNull(l.area)}
            << Bind{QStringLiteral("NR_LOCALI"), Form::Double, orNull(l.rooms)}
            << Bind{QStringLiteral("NR_SERVIZI"), Form::Double, orNull(l.bathrooms)}
            << Bind{QStringLiteral("NR_CAMERE"), Form::Integer, orNull(l.bedrooms)}
            << Bind{QStringLiteral("LOCALITA"), Form::Text, orNull(l.locality)}
            << Bind{QStringLiteral("BOX_AUTO"), Form::Text, orNull(l.garage)}
            << Bind{QStringLiteral("BALCONE"), Form::Text, orNull(l.balcony)}
            << Bind{QStringLiteral("TERRAZZO"), Form::Text, orNull(l.terrace)}
            << Bind{QStringLiteral("CANTINA"), Form::Text, orNull(l.cellar)}
            << Bind{QStringLiteral("GIARDINO"), Form::Text, orNull(l.garden)}
            << Bind{QStringLiteral("CONDIZIONI"), Form::Text, orNull(l.condition)}
            << Bind{QStringLiteral("ASCENSORE"), Form::Text, orNull(l.lift)}
            << Bind{QStringLiteral("CONDIZIONATORE"), Form::Text, orNull(l.airConditioning)};
    return s;
}

MatchStatement ListingMatchQuery::buildStored(int listingId)
{
    // The listing's town comes from its stored row L, joined to the request towns. The ID bind
    // selects a single listing.
    MatchStatement s = toRequests(
        QStringLiteral("select distinct R.ID_RICHIESTA from ANNUNCI_IMMOBILI L join "
                       "RICHIESTE_COMUNI RC on RC.ID_COMUNE=L.ID_COMUNE join RICHIESTE R on "
                       "R.ID_RICHIESTA=RC.ID_RICHIESTA where "
                       "L.ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"),
        MatchSql::Listing::stored(QStringLiteral("L")));
    // The only bind: every other value is read from L.
    s.binds << Bind{QStringLiteral("ID_ANNUNCIO_IMMOBILE"), Form::Integer, listingId};
    return s;
}

} // namespace desk::data
