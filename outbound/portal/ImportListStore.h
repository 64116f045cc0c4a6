#pragma once

#include <QList>
#include <QString>

namespace platform::db {
class Transaction;
}
namespace platform::exchange {
class PortalCsv;
}

namespace outbound::portal {

// One portal listing of an import and how far the import has got with it
// (IMPORTAZIONE_ANNUNCI).
struct ImportRow {
    enum State { Listed = 0, ListingWritten = 1, PhotosDone = 2, Complete = 3 };

    qint32 portalId = 0; // ID_ANNUNCIO_IMMOBILE: the portal's id
    QString reference;
    int photos = 0;     // N_FOTO
    int photosDone = 0; // N_FOTO_SCARICATE: the number of the last photo stored
    int videos = 0;     // N_VIDEO
    int videosDone = 0; // N_VIDEO_SCARICATI
    int state = Listed; // STATO
};

// The import's list of portal listings, on the import's transaction; nothing is committed
// here except by rewrite().
class ImportListStore {
public:
    explicit ImportListStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    int unfinishedCount();
    // Replaces the list with the portal's, every row at its start (the database's defaults for
    // the counters and STATO), and commits: one transaction, so a list that cannot be stored
    // leaves the old one and its progress as they were.
    void rewrite(const platform::exchange::PortalCsv &list);
    QList<ImportRow> rows();

    void setState(qint32 portalId, int state);
    void setPhotosDone(qint32 portalId, int done);
    void setVideosDone(qint32 portalId, int done);

private:
    void set(const char *column, qint32 portalId, int value);

    platform::db::Transaction &m_transaction;
};

} // namespace outbound::portal
