#pragma once

#include "desk/common/RecordGoneError.h"
#include "desk/requests/PropertyTypeTree.h"
#include "desk/requests/RequestRecord.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace desk::requests {

// The request to update is no longer there (deleted from another seat meanwhile).
class RequestGoneError : public desk::common::RecordGoneError {};

// The request editor's statements, on the editor's own transaction. Nothing here commits:
// the editor commits (retaining) after a save. Database errors come as DbError, text that
// Windows-1252 cannot hold as EncodingError.
class RequestStore {
public:
    explicit RequestStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    // The request with its lists: listing types 1 to 3 only (others are passed over),
    // property types and towns in the order they were stored. Nothing when there is no row.
    std::optional<RequestRecord> load(int requestId);

    // Stores the record as request `requestId`, or as a new request (its ID from
    // GEN_RICHIESTE_ID) when that is 0, and rewrites its three lists: the old rows deleted,
    // the record's inserted in list order. DATA_ULT_MODIFICA is left to the database. All or
    // nothing: on any error the statements of this save are undone (savepoint) and the error
    // is thrown on; an update that finds no row throws RequestGoneError. Whether another seat
    // changed the row since the editor loaded it is the editor's check (SaveConflictGuard),
    // made before this save in the same transaction. Returns the ID.
    int save(int requestId, const RequestRecord &record);

    // The rows of the property-type tree.
    QList<PropertyTypeTree::Row> propertyTypes();
    // The locality list of the towns: a one-blank item first, then the localities in use in
    // them, in the engine's order; empty for no town.
    QStringList localities(const QList<int> &townIds);
    // The source list: a one-blank item, then every source already used.
    QStringList sources();

private:
    void insertLists(int requestId, const RequestRecord &record);

    platform::db::Transaction &m_transaction;
};

} // namespace desk::requests
