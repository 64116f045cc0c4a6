/*
 * Writes test rows for magazines, towns, listings, sending-queue rows and gallery photos through
 * the transaction passed to the constructor. The object holds that transaction by reference, so
 * the transaction must outlive it. Magazine and queue ids are drawn from database generators
 * before each insert so the same value can be bound and returned. Listings are created through
 * MatchRecords and then updated with the fields the magazine mail prints. Towns are reused by name
 * before any new one is made, and the photo helper also writes an image file to disk.
 */
#include "tests/outbound/magazines/MagazineRecords.h"

#include "tests/desk/data/MatchRecords.h"

#include "platform/db/Query.h"

#include <QImage>

namespace tests {

using platform::db::executeStatement;
using platform::db::generatorValue;
using platform::db::selectValue;

MagazineRecords::MagazineRecords(platform::db::Transaction &transaction) : m_t(transaction) {}

// The phone and contact columns always get the same fixed literals, so magazines differ only by
// name, email, limit, interval and note.
int MagazineRecords::magazine(const QString &name, const QString &email,
                              std::optional<int> maxListings, int interval, const QString &note)
{
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_RIVISTE_ID")));
    executeStatement(
        m_t,
        QStringLiteral("insert into RIVISTE (ID, DESCRIZIONE, EMAIL, TELEFONO, "
                       "REFERENTE, N_ANNUNCI, PERIODICITA, NOTE) values (?, ?, ?, "
                       "'051 123456', 'Anna Neri', ?, ?, ?)"),
        {id, name, email, maxListings ? QVariant(*maxListings) : QVariant(), interval, note});
    return id;
}

// Looks the town up by exact NOME first, so repeated calls with one name share one ID_COMUNE; for
// example, the three BOLOGNA listings of a batch share a town. Only when no row matches does
// MatchRecords create the town.
int MagazineRecords::town(const QString &name)
{
    const QVariant existing =
        selectValue(m_t, QStringLiteral("select ID_COMUNE from COMUNI where NOME=?"), {name});
    if (existing.isValid())
        return existing.toInt();
    return MatchRecords(m_t).town(name);
}

// Listing and property type are both fixed at 1. The reference, rooms, price, price visibility and
// showcase text are then set by an update on the new id.
int MagazineRecords::listing(const QString &townName, const QString &reference, double rooms,
                             double price, const QString &priceVisible, const QString &showcase)
{
    desk::data::ListingCriteria criteria;
    criteria.townId = town(townName);
    criteria.listingTypeId = 1;
    criteria.propertyTypeId = 1;
    const int id = MatchRecords(m_t).listing(criteria);
    executeStatement(m_t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO=?, NR_LOCALI=?, "
                                    "PREZZO=?, PREZZO_VISIBILE=?, DESCRIZIONE_VETRINA=? where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {reference, rooms, price, priceVisible, showcase, id});
    return id;
}

// FOTO is stored exactly as given, with 'N' as the header default.
int MagazineRecords::queue(int magazineId, int listingId, const QString &photo)
{
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_INVII_RIVISTA_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into INVII_RIVISTA (ID, ID_RIVISTA, "
                                    "ID_ANNUNCIO_IMMOBILE, FOTO) values (?, ?, ?, ?)"),
                     {id, magazineId, listingId, photo});
    return id;
}

void MagazineRecords::photo(int listingId, const QString &path, int width, int height, bool main)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The red channel follows the listing id, so photos of different listings usually differ in
    // pixels; for example, listing 7 gets red 87 and listing 107 gets red 87 too.
    image.fill(QColor(80 + listingId % 100, 140, 200));
    image.save(path);
    // PRINCIPALE gets 'S' for the main photo, 'N' otherwise.
    executeStatement(m_t,
                     QStringLiteral("insert into PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE, PATH_IMAGE, "
                                    "PRINCIPALE) values (?, ?, ?)"),
                     {listingId, path, main ? QStringLiteral("S") : QStringLiteral("N")});
    // As the listing editor keeps it when it saves.
    executeStatement(m_t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set FOTOSN='S' where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {listingId});
}

} // namespace tests
