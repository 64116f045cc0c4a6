#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// A statement text with its ":NAME" parameters turned into "?" markers.
struct ParsedSql {
    QString sql;
    // One entry per "?" marker, in order: the parameter's name (upper case), or for a
    // statement written with "?" markers, its 0-based position as text.
    QStringList markers;
    bool positional = false; // the statement was written with "?"
};

// Finds parameters outside string literals, quoted identifiers and comments. Names are
// matched without regard to case, like the data-access components the forms were written for.
// Throws DbError when ":NAME" and "?" are mixed.
ParsedSql parseParameters(const QString &sql);

} // namespace platform::db
