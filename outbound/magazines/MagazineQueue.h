#pragma once

#include <QList>
#include <QString>

namespace platform::db {
class Transaction;
}

namespace outbound::magazines {

// One listing queued for a magazine (INVII_RIVISTA), with the listing's values the sending
// window shows and mails.
struct QueueRow {
    int id = 0;           // INVII_RIVISTA.ID
    int magazineId = 0;   // ID_RIVISTA
    int listingId = 0;    // ID_ANNUNCIO_IMMOBILE
    QString photo;        // FOTO: "S" attach the listing's main photo
    QString reference;    // RIFERIMENTO
    double rooms = 0;     // NR_LOCALI
    double price = 0;     // PREZZO
    QString priceVisible; // PREZZO_VISIBILE: "S" the price may be published
    QString showcase;     // DESCRIZIONE_VETRINA
    QString town;         // COMUNI.NOME

    bool attachesPhoto() const { return photo == u"S"; }
};

// What the drop of a listing found.
enum class QueueAdd {
    Added,
    Full,          // the queue holds N_ANNUNCI rows or more already (a null N_ANNUNCI is 0)
    AlreadyQueued, // the listing is in the magazine's queue
    MagazineGone,  // the magazine was deleted from another seat
    ListingGone,   // no listing has that ID (deleted meanwhile): a row for it would be hidden
};

// The statements on a magazine's queue, on the caller's transaction; the sending window
// commits each change as soon as it is made. Database errors come as DbError.
class MagazineQueue {
public:
    explicit MagazineQueue(platform::db::Transaction &transaction);

    // The magazine's queue by town, rooms and reference.
    QList<QueueRow> rows(int magazineId);

    // Appends the listing (an ID from GEN_INVII_RIVISTA_ID) with its photo flag ("S" or "N")
    // when the magazine's limit and the queue as stored now allow it. `rowId` gets the new
    // row's ID.
    QueueAdd add(int magazineId, int listingId, const QString &photo, int *rowId = nullptr);
    // Deletes the rows; how many there were.
    int remove(const QList<int> &rowIds);
    // FOTO := "S" or "N" for the rows.
    void setPhoto(const QList<int> &rowIds, bool photo);

    // The listing's FOTOSN as a photo flag: "S" when it has photos, else "N" (also when the
    // listing is gone).
    QString photoFlag(int listingId);

    // PATH_IMAGE of the listing's main photo (the first by PRINCIPALE, then by ID), as
    // stored; empty when it has none.
    QString mainPhoto(int listingId);

    // The SQL of the queue, for the window's documentation and the tests.
    static const char *const kQueueSql;

private:
    platform::db::Transaction &m_transaction;
};

} // namespace outbound::magazines
