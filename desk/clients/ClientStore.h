#pragma once

#include "desk/clients/ClientRecord.h"

#include <functional>
#include <optional>

namespace platform::db {
class Transaction;
}

namespace desk::clients {

// Reads and writes CLIENTI rows on the caller's transaction. Writes are atomic (a savepoint
// around each) but not committed: committing is the caller's business. Errors are thrown as
// platform::db::DbError, text that Windows-1252 cannot hold as platform::text::EncodingError
// before anything is written.
class ClientStore {
public:
    explicit ClientStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    // The client of that ID, or nothing when there is no such row.
    std::optional<ClientRecord> load(int clientId);

    // Every client in the order DESCR, EMAIL, with its ID.
    void forEachClient(const std::function<void(int clientId, const ClientRecord &)> &visit);

    // A new row with an ID taken from GEN_CLIENTI_ID; returns that ID. A key read for an
    // insert that then fails is not given back.
    int insert(const ClientRecord &client);

    // Rewrites the row; false when no row has that ID any more (deleted meanwhile): nothing
    // is stored then.
    bool update(int clientId, const ClientRecord &client);

private:
    platform::db::Transaction &m_transaction;
};

} // namespace desk::clients
