#pragma once

#include "desk/options/OptionsRow.h"

#include <QtGlobal>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace desk::options {

// Reads and writes the options row (OPZIONI, ID 0) and the generator of the automatic listing
// references, in the options window's own transaction. Database errors leave as DbError.
//
// Several seats share the row: a save writes only the columns that the window changed, and
// only when no other seat has changed those same columns since the row was read; the other
// columns (for example AUTO_FORM, which the searches' lock buttons write) are left alone.
class OptionsStore {
public:
    explicit OptionsStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    // The row with ID 0, or none when the table does not hold it yet.
    std::optional<OptionsRow> load();

    enum class SaveOutcome {
        Saved,
        ChangedElsewhere, // another seat changed a column this save would write
        Deleted,          // the row read before is gone
        Unchanged,        // nothing to write
    };
    // Writes `edited`: as a new row (ID 0, AGG_DB 0) when `loaded` is none, else the columns
    // in which it differs from `loaded`. All or nothing: on an outcome other than Saved, or on
    // an error, the database is as it was.
    SaveOutcome save(const std::optional<OptionsRow> &loaded, const OptionsRow &edited,
                     QStringList *changedElsewhere = nullptr);

    // The reference that the next automatic listing reference will get: the generator
    // GEN_RIFERIMENTO's value + 1.
    qint64 nextReference();

    enum class ReferenceOutcome { Unchanged, Set, BelowCurrent };
    // Makes `wanted` the next automatic reference. Other seats draw references all the time:
    // a value below the next one now would hand out references again (BelowCurrent, nothing
    // done); the next one itself needs no statement (Unchanged). *current receives the next
    // reference as found.
    ReferenceOutcome setNextReference(qint64 wanted, qint64 *current = nullptr);

private:
    platform::db::Transaction &m_transaction;
};

} // namespace desk::options
