#pragma once

#include "outbound/magazines/MagazineRecord.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace outbound::magazines {

// What a write of a magazine found.
enum class MagazineWrite {
    Written,
    Gone,             // no row with that ID any more (deleted from another seat): nothing stored
    ChangedElsewhere, // another seat stored other values after they were read: nothing stored
};

// The statements on RIVISTE, on the caller's transaction. Nothing here commits: the windows
// commit (or roll back) right after each write, which also releases the row locks taken
// here. Database errors come as DbError.
class MagazineStore {
public:
    explicit MagazineStore(platform::db::Transaction &transaction);

    // Every magazine in the given order ("order by DESCRIZIONE", see MagazineSort).
    QList<MagazineRecord> list(const QString &orderBy = QStringLiteral("order by DESCRIZIONE"));
    std::optional<MagazineRecord> load(int magazineId);

    // A new magazine with an ID from GEN_RIVISTE_ID; returns that ID.
    int insert(const MagazineRecord &values);
    // Rewrites the editor's columns of the magazine with those of `edited`; false when no row
    // has that ID any more (deleted from another seat): nothing is stored then. Whether another
    // seat changed the row since the editor loaded it is the editor's check, made before this
    // in the same transaction (SaveConflictGuard over editorColumns()).
    bool update(int magazineId, const MagazineRecord &edited);
    // The columns the editor writes.
    static QStringList editorColumns();
    // Deletes the magazine (its queue goes with it); false when it was gone already.
    bool remove(int magazineId);

    // The note as edited in the sending window; the same rule as update().
    MagazineWrite updateNote(int magazineId, const QString &loadedNote, const QString &note,
                             bool overwrite = false);
    // DATA_ULT_INVIO := when; false when the magazine is gone.
    bool setLastSending(int magazineId, const QDateTime &when);

private:
    platform::db::Transaction &m_transaction;
};

} // namespace outbound::magazines
