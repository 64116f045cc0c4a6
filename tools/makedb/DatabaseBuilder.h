#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace tools::makedb {

struct ScriptFile {
    QString name; // shown in error reports
    QString text;
};

struct ScriptError {
    QString script;
    int line = 0; // 1-based line where the failing statement starts
    QString statement;
    QString error; // Firebird's message
};

// The build was stopped from outside (see DatabaseBuilder::build).
class BuildStopped : public std::runtime_error {
public:
    BuildStopped() : std::runtime_error("the build was stopped") {}
};

// Builds a database from scripts run in order, each stopping at its first failing statement.
//
// The database is made in a private folder beside `target` and moved onto `target` (which it
// replaces) only when every script ran: a failed build leaves the old file, or none, and no
// half-built database. Returns the failures (empty on success); throws platform::db::DbError
// when the database cannot be created, and std::runtime_error when it cannot be moved into
// place. `stopRequested` is asked before each statement: when it says yes, the work so far
// is dropped like a failed build's and BuildStopped is thrown.
class DatabaseBuilder {
public:
    static QList<ScriptError> build(const QString &target, const QString &user,
                                    const QString &password, const QList<ScriptFile> &scripts,
                                    const std::function<bool()> &stopRequested = {});
};

} // namespace tools::makedb
