#include "desk/data/MatchSql.h"

namespace desk::data {

namespace {

QString param(const char *name, const char *type)
{
    return QStringLiteral("cast(:%1 as %2)").arg(QLatin1String(name), QLatin1String(type));
}

QString text(const char *name)
{
    // Wide enough for every text column the rule reads (LOCALITA is the longest).
    return param(name, "varchar(255)");
}

QString number(const char *name)
{
    return param(name, "double precision");
}

QString whole(const char *name)
{
    return param(name, "integer");
}

// "((v unstated) or ((no minimum or v >= minimum) and (no maximum or v <= maximum)))", where
// null and 0 are unstated on both sides.
QString range(const QString &v, const QString &min, const QString &max)
{
    return QStringLiteral("and ((coalesce(%1,0)=0) or (((coalesce(%2,0)=0) or (%1>=%2)) and "
                          "((coalesce(%3,0)=0) or (%1<=%3))))")
        .arg(v, min, max);
}

// A text the request wishes (not blank) holds only for a listing that states nothing or the
// same text, both trimmed.
QString sameText(const QString &listing, const QString &request)
{
    const QString l = MatchSql::normalised(listing);
    const QString r = MatchSql::normalised(request);
    return QStringLiteral("and ((%2='') or (%1='') or (%1=%2))").arg(l, r);
}

// A yes/no wish: 'S' holds for a listing that says 'S' or states nothing.
QString feature(const QString &listing, const QString &request)
{
    return QStringLiteral("and ((%2<>'S') or (%1 in ('','S')))")
        .arg(MatchSql::normalised(listing), MatchSql::normalised(request));
}

const QString kGardenAdmits = QStringLiteral("in ('','privato','comune')");

} // namespace

QString MatchSql::normalised(const QString &text)
{
    return QStringLiteral("coalesce(trim(%1),'')").arg(text);
}

QString MatchSql::currencyUnits(const QString &price)
{
    // floor() of a double is exact, and so is the fraction it leaves: a tie is told exactly
    // and goes to the even unit, as the in-memory rule's nearbyint() does.
    const QString f = QStringLiteral("floor(%1*10000)").arg(price);
    return QStringLiteral("(%1+(case when %2*10000-%1>0.5 then 1 when %2*10000-%1<0.5 then 0 "
                          "when %1=2*floor(%1/2) then 0 else 1 end))")
        .arg(f, price);
}

QString MatchSql::listHolds(const QString &table, const QString &column, const QString &requestId,
                            const QString &value)
{
    // "+0" keeps the engine to the request's few rows (the index on ID_RICHIESTA) instead of
    // also scanning every row of the value (a listing type is shared by half the requests).
    return QStringLiteral("exists (select 1 from %1 X where X.ID_RICHIESTA=%2 and X.%3+0=%4)")
        .arg(table, requestId, column, value);
}

MatchSql::Listing MatchSql::Listing::stored(const QString &alias)
{
    const auto c = [&alias](const char *column) { return alias + u'.' + QLatin1String(column); };
    Listing l;
    l.town = c("ID_COMUNE");
    l.listingType = c("ID_TIPOLOGIA_ANNUNCIO");
    l.propertyType = c("ID_TIPOLOGIA_IMMOBILE");
    l.price = c("PREZZO");
    l.area = c("MQ");
    l.rooms = c("NR_LOCALI");
    l.bathrooms = c("NR_SERVIZI");
    l.bedrooms = c("NR_CAMERE");
    l.locality = c("LOCALITA");
    l.garage = c("BOX_AUTO");
    l.balcony = c("BALCONE");
    l.terrace = c("TERRAZZO");
    l.cellar = c("CANTINA");
    l.garden = c("GIARDINO");
    l.condition = c("CONDIZIONI");
    l.lift = c("ASCENSORE");
    l.airConditioning = c("CONDIZIONATORE");
    return l;
}

MatchSql::Listing MatchSql::Listing::given()
{
    Listing l;
    l.town = whole("ID_COMUNE");
    l.listingType = whole("ID_TIP_ANNUNCIO");
    l.propertyType = whole("ID_TIP_IMMOBILE");
    l.price = number("PREZZO");
    l.area = number("MQ");
    l.rooms = number("NR_LOCALI");
    l.bathrooms = number("NR_SERVIZI");
    l.bedrooms = whole("NR_CAMERE");
    l.locality = text("LOCALITA");
    l.garage = text("BOX_AUTO");
    l.balcony = text("BALCONE");
    l.terrace = text("TERRAZZO");
    l.cellar = text("CANTINA");
    l.garden = text("GIARDINO");
    l.condition = text("CONDIZIONI");
    l.lift = text("ASCENSORE");
    l.airConditioning = text("CONDIZIONATORE");
    return l;
}

MatchSql::Request MatchSql::Request::stored(const QString &alias)
{
    const auto c = [&alias](const char *column) { return alias + u'.' + QLatin1String(column); };
    Request r;
    r.priceMin = c("PREZZO_MIN");
    r.priceMax = c("PREZZO_MAX");
    r.areaMin = c("MQ_MIN");
    r.areaMax = c("MQ_MAX");
    r.roomsMin = c("NR_LOCALI_MIN");
    r.roomsMax = c("NR_LOCALI_MAX");
    r.bathroomsMin = c("NR_SERVIZI_MIN");
    r.bathroomsMax = c("NR_SERVIZI_MAX");
    r.bedroomsMin = c("NR_CAMERE_MIN");
    r.bedroomsMax = c("NR_CAMERE_MAX");
    r.locality = c("LOCALITA");
    r.garage = c("BOX_AUTO");
    r.balcony = c("BALCONE");
    r.terrace = c("TERRAZZO");
    r.cellar = c("CANTINA");
    r.garden = c("GIARDINO");
    r.openSpace = c("SPAZIO_APERTO");
    r.condition = c("CONDIZIONI");
    r.lift = c("ASCENSORE");
    r.airConditioning = c("CONDIZIONATORE");
    return r;
}

MatchSql::Request MatchSql::Request::given()
{
    Request r;
    r.priceMin = number("PREZZO_MIN");
    r.priceMax = number("PREZZO_MAX");
    r.areaMin = number("MQ_MIN");
    r.areaMax = number("MQ_MAX");
    r.roomsMin = whole("NR_LOCALI_MIN");
    r.roomsMax = whole("NR_LOCALI_MAX");
    r.bathroomsMin = whole("NR_SERVIZI_MIN");
    r.bathroomsMax = whole("NR_SERVIZI_MAX");
    r.bedroomsMin = whole("NR_CAMERE_MIN");
    r.bedroomsMax = whole("NR_CAMERE_MAX");
    r.locality = text("LOCALITA");
    r.garage = text("BOX_AUTO");
    r.balcony = text("BALCONE");
    r.terrace = text("TERRAZZO");
    r.cellar = text("CANTINA");
    r.garden = text("GIARDINO");
    r.openSpace = text("SPAZIO_APERTO");
    r.condition = text("CONDIZIONI");
    r.lift = text("ASCENSORE");
    r.airConditioning = text("CONDIZIONATORE");
    return r;
}

QStringList MatchSql::conditions(const Listing &l, const Request &r)
{
    QStringList c;
    c << range(currencyUnits(l.price), currencyUnits(r.priceMin), currencyUnits(r.priceMax))
      << range(l.area, r.areaMin, r.areaMax) << range(l.rooms, r.roomsMin, r.roomsMax)
      << range(l.bathrooms, r.bathroomsMin, r.bathroomsMax)
      << range(l.bedrooms, r.bedroomsMin, r.bedroomsMax) << sameText(l.locality, r.locality);

    // "box singolo" and "box doppio" take that garage, "posto auto" any parking; a listing
    // that states nothing satisfies every wish, "nessuno" none.
    const QString lg = normalised(l.garage);
    const QString rg = normalised(r.garage);
    c << QStringLiteral("and ((%2 not in ('box singolo','box doppio','posto auto')) or "
                        "(%1='') or ((%2='box singolo') and (%1='singolo')) or "
                        "((%2='box doppio') and (%1='doppio')) or ((%2='posto auto') and "
                        "(%1 in ('singolo','doppio','posto auto'))))")
             .arg(lg, rg);

    c << feature(l.balcony, r.balcony) << feature(l.terrace, r.terrace);
    c << QStringLiteral("and ((%2<>'S') or (%1 %3))")
             .arg(normalised(l.garden), normalised(r.garden), kGardenAdmits);
    // The open-space wish takes a terrace or a garden.
    c << QStringLiteral("and ((%3<>'S') or (%1 in ('','S')) or (%2 %4))")
             .arg(normalised(l.terrace), normalised(l.garden), normalised(r.openSpace),
                  kGardenAdmits);
    c << feature(l.cellar, r.cellar) << sameText(l.condition, r.condition)
      << feature(l.lift, r.lift) << feature(l.airConditioning, r.airConditioning);
    return c;
}

} // namespace desk::data
