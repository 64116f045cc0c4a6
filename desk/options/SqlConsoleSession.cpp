/*
 * Runs statements typed into the SQL console inside one transaction that the session owns. Each
 * run empties the model, refuses parameterised text, prepares and executes the statement, then
 * either fills the model with rows or reports the affected row count.
 */
#include "desk/options/SqlConsoleSession.h"

#include "desk/options/QueryResultModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParameters.h"

namespace desk::options {

SqlConsoleSession::SqlConsoleSession(platform::db::Database &database) : m_transaction(database) {}

SqlConsoleSession::Outcome SqlConsoleSession::run(const QString &statement, QueryResultModel &model)
{
    using platform::db::StatementKind;
    // The model is emptied before anything can throw, so a refused or failing statement leaves an
    // empty grid, not the previous result.
    model.clear();
    // The refusal comes before the Query is built, so such text never reaches the database.
    if (!platform::db::parseParameters(statement).markers.isEmpty())
        throw platform::db::DbError(
            QStringLiteral("Il comando contiene parametri (:NOME o ?), ai quali la console "
                           "non può dare un valore."));
    platform::db::Query query(m_transaction, statement);
    Outcome outcome;
    const StatementKind kind = query.kind();
    // A SELECT ... FOR UPDATE also returns rows, so it is treated as a query too.
    outcome.isQuery = kind == StatementKind::Select || kind == StatementKind::SelectForUpdate;
    // Firebird undoes the work of a statement that fails, the transaction's other work stays.
    query.execute();
    if (outcome.isQuery)
        model.fill(query);
    else
        outcome.rowsAffected = query.rowsAffected();
    return outcome;
}

} // namespace desk::options
