#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform::db {

class Database;

struct ScriptStatement {
    QString text; // without the terminator
    int line = 0; // 1-based line where the statement starts
};

struct ScriptFailure {
    ScriptStatement statement;
    QString error; // Firebird's message
};

struct ScriptResult {
    int executed = 0;
    QList<ScriptFailure> failures;
    bool ok() const { return failures.isEmpty(); }
};

// Runs isql-style scripts: the database-update scripts and our own schema.
//
// Statements end at the current terminator (";" until "SET TERM"), found outside quotes,
// double-quoted identifiers and comments. "COMMIT [WORK]" and "ROLLBACK [WORK]" act on the
// script's transaction; "SET TERM" changes the terminator; the isql settings "SET SQL
// DIALECT", "SET NAMES", "SET AUTODDL" and "SET ECHO" are passed over. A DDL statement runs in a
// transaction of its own: what ran before it is committed first (Firebird checks DDL only
// at its commit, and a failing commit undoes the whole transaction), and it is committed
// before the next statement runs, since later statements build on it. What remains open at
// the end is committed.
class ScriptRunner {
public:
    enum class OnError { Skip, Stop };

    static QList<ScriptStatement> split(const QString &script);

    // Skip: a failing statement is recorded with its error and the script goes on (its own
    // work is undone by a savepoint). Stop: the first failure ends the run, and the work since
    // the last commit is rolled back.
    static ScriptResult run(Database &database, const QString &script,
                            OnError onError = OnError::Stop,
                            const std::function<void(int done, int total)> &progress = {});
};

} // namespace platform::db
