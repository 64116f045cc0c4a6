#pragma once

#include "platform/db/Transaction.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace desk::options {

class QueryResultModel;

// The SQL console's own transaction (read committed, record versions, no wait) and the running
// of typed statements in it. The text goes to the database as typed; Firebird's own statement
// type, reported when the text is prepared, tells a query (whose rows fill the model) from any
// other statement (executed, no rows). Leading blanks, comments and WITH all make queries.
// The transaction stays open after each statement, until commit() or rollback().
class SqlConsoleSession {
public:
    explicit SqlConsoleSession(platform::db::Database &database);

    struct Outcome {
        bool isQuery = false;
        int rowsAffected = 0;
    };
    // Runs the statement. A query replaces the model's rows; other statements leave the model
    // empty. Throws DbError (Firebird's message) or EncodingError; a failed statement changes
    // nothing in the transaction. A statement with parameters (":NAME" or "?") is refused:
    // the console has no values to give them, and unbound they would be nulls.
    Outcome run(const QString &statement, QueryResultModel &model);

    bool isTransactionActive() const { return m_transaction.isActive(); }
    void commit() { m_transaction.commit(); }
    void rollback() { m_transaction.rollback(); }

private:
    platform::db::Transaction m_transaction;
};

} // namespace desk::options
