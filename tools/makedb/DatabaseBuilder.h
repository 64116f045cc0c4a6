#pragma once

#include <QList>
#include <QString>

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

// Builds a database from scripts run in order, each stopping at its first failing statement.
//
// The database is made in a private folder beside `target` and moved onto `target` (which it
// replaces) only when every script ran: a failed build leaves the old file, or none, and no
// half-built database. Returns the failures (empty on success); throws platform::db::DbError
// when the database cannot be created, and std::runtime_error when it cannot be moved into
// place.
class DatabaseBuilder {
public:
    static QList<ScriptError> build(const QString &target, const QString &user,
                                    const QString &password, const QList<ScriptFile> &scripts);
};

} // namespace tools::makedb
