/*
 * Reads one listing, with its town and type names, through a single joined query, and turns it
 * into the request values that the listing itself would match. read copies the first result row
 * into a ListingForRequest. values, otherFeatures and hasGarden then work only on that struct and
 * touch no database, so they can run after the transaction ends. displayNumber formats a value the
 * way the form shows it.
 */
#include "desk/requests/ListingForRequest.h"

#include "platform/db/Query.h"

#include <QLocale>

#include <cmath>

namespace desk::requests {

namespace {

using platform::db::Query;

// The column is looked up by name for both the null test and the read, so a misspelt column name
// fails in both places alike.
double number(const Query &q, const char *column)
{
    const QString name = QLatin1String(column);
    return q.isNull(name) ? 0.0 : q.asDouble(name);
}

bool wish(const QString &feature)
{
    // Surrounding spaces are dropped before the exact, case-sensitive compare: " S" counts as a
    // wish, "s" or "N" does not.
    return feature.trimmed() == QLatin1String("S");
}

int down(double value)
{
    // With up, gives bounds that enclose a fractional value: an area of 85.5 gives 85 and 86,
    // while 3.0 gives 3 and 3.
    return int(std::floor(value));
}

int up(double value)
{
    return int(std::ceil(value));
}

} // namespace

std::optional<ListingForRequest> ListingForRequest::read(platform::db::Transaction &transaction,
                                                         int listingId)
{
    // The joins are inner joins, so a listing whose town or either type row is missing returns no
    // row and read gives nullopt, as for an unknown ID. The aliases DESCRIZIONE1 and DESCRIZIONE2
    // tell the two joined DESCRIZIONE columns apart.
    Query q(transaction,
            QStringLiteral("select AI.*,TA.DESCRIZIONE DESCRIZIONE1,TI.DESCRIZIONE DESCRIZIONE2,"
                           "CO.NOME from ANNUNCI_IMMOBILI AI "
                           "join tipologie_annunci TA on "
                           "TA.id_tipologia_annuncio=AI.id_tipologia_annuncio "
                           "join tipologie_immobili TI on "
                           "TI.id_tipologia_immobile=AI.id_tipologia_immobile "
                           "join comuni CO on CO.id_comune=AI.id_comune "
                           "where AI.ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
    q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    q.execute();
    // Only the first row is taken.
    if (!q.next())
        return std::nullopt;
    ListingForRequest l;
    l.id = listingId;
    l.townId = q.asInt(QStringLiteral("ID_COMUNE"));
    l.listingTypeId = q.asInt(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"));
    l.propertyTypeId = q.asInt(QStringLiteral("ID_TIPOLOGIA_IMMOBILE"));
    l.town = q.asText(QStringLiteral("NOME"));
    l.listingType = q.asText(QStringLiteral("DESCRIZIONE1"));
    l.propertyType = q.asText(QStringLiteral("DESCRIZIONE2"));
    l.locality = q.asText(QStringLiteral("LOCALITA"));
    l.reference = q.asText(QStringLiteral("RIFERIMENTO"));
    l.price = number(q, "PREZZO");
    l.area = number(q, "MQ");
    l.rooms = number(q, "NR_LOCALI");
    l.bathrooms = number(q, "NR_SERVIZI");
    // Converting to int truncates toward zero, so 2.7 bedrooms reads as 2. The other numbers keep
    // their fraction until values rounds them outward.
    l.bedrooms = int(number(q, "NR_CAMERE"));
    l.garage = q.asText(QStringLiteral("BOX_AUTO"));
    l.balcony = q.asText(QStringLiteral("BALCONE"));
    l.terrace = q.asText(QStringLiteral("TERRAZZO"));
    l.cellar = q.asText(QStringLiteral("CANTINA"));
    l.garden = q.asText(QStringLiteral("GIARDINO"));
    l.condition = q.asText(QStringLiteral("CONDIZIONI"));
    l.lift = q.asText(QStringLiteral("ASCENSORE"));
    l.airConditioning = q.asText(QStringLiteral("CONDIZIONATORE"));
    q.close();
    return l;
}

bool RequestFromListing::hasGarden(const QString &garden)
{
    const QString value = garden.trimmed();
    // The compare runs after trimming and is case-sensitive: "privato" and "comune" mean a garden,
    // while "" and " nessuno " do not.
    return !value.isEmpty() && value != QLatin1String("nessuno");
}

RequestRecord RequestFromListing::values(const ListingForRequest &l)
{
    RequestRecord r;
    r.priceMin = l.price;
    r.priceMax = l.price;
    r.areaMin = down(l.area);
    r.areaMax = up(l.area);
    r.roomsMin = down(l.rooms);
    r.roomsMax = up(l.rooms);
    r.bathroomsMin = down(l.bathrooms);
    r.bathroomsMax = up(l.bathrooms);
    r.bedroomsMin = l.bedrooms;
    r.bedroomsMax = l.bedrooms;

    // Trimmed first, so " doppio" still maps. A blank value falls to the last branch and stays
    // blank, which is the editor's empty item.
    const QString garage = l.garage.trimmed();
    if (garage == QLatin1String("singolo"))
        r.garage = QStringLiteral("box singolo");
    else if (garage == QLatin1String("doppio"))
        r.garage = QStringLiteral("box doppio");
    else if (garage != QLatin1String("nessuno"))
        r.garage = garage;

    r.balcony = wish(l.balcony);
    r.terrace = wish(l.terrace);
    r.cellar = wish(l.cellar);
    r.lift = wish(l.lift);
    r.airConditioning = wish(l.airConditioning);
    r.garden = hasGarden(l.garden);
    // The listing has no field for this, so it is never wished.
    r.openSpace = false;
    r.condition = l.condition;
    r.source = QStringLiteral("Richiesta Automatica da Annuncio");
    r.locality = l.locality.trimmed();
    r.note =
        QStringLiteral("Richiesta inserita automaticamente da Annuncio con rif. ") + l.reference;
    // Each list holds exactly the listing's one entry, so the request matches only that town and
    // those two types.
    r.listingTypeIds = {l.listingTypeId};
    r.propertyTypeIds = {l.propertyTypeId};
    r.towns = {RequestTown{l.town, l.townId}};
    return r;
}

QString RequestFromListing::otherFeatures(const ListingForRequest &l)
{
    QStringList features;
    // The order of these tests fixes the order of the text: balcony and cellar give "Balcone,
    // Cantina".
    if (l.balcony == QLatin1String("S"))
        features << QStringLiteral("Balcone");
    if (l.terrace == QLatin1String("S"))
        features << QStringLiteral("Terrazzo");
    if (hasGarden(l.garden))
        features << QStringLiteral("Giardino");
    if (l.cellar == QLatin1String("S"))
        features << QStringLiteral("Cantina");
    if (l.lift == QLatin1String("S"))
        features << QStringLiteral("Ascensore");
    if (l.airConditioning == QLatin1String("S"))
        features << QStringLiteral("Condizionatore");
    return features.join(QStringLiteral(", "));
}

QString RequestFromListing::displayNumber(double value)
{
    // Rounding comes before the zero test, so 0.4 shows as empty text and 1249.6 shows as "1.250".
    const double whole = std::round(value);
    if (whole == 0)
        return {};
    QLocale italian(QLocale::Italian, QLocale::Italy);
    return italian.toString(qint64(whole));
}

} // namespace desk::requests
