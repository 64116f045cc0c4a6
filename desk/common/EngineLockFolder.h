#pragma once

#include <QString>

namespace desk::common {

// The embedded database engine keeps its lock files in the folder FIREBIRD_LOCK names, else in
// /tmp/firebird, which the Firebird server package gives to its own system user: there a
// seat's user could not open a database at all. Unless FIREBIRD_LOCK is already set (and not
// empty), this points it at "firebird" inside privateTempFolder(), made when missing, and
// returns the folder in use. Call it before the first attachment: the engine reads the
// variable once. Throws SystemPathError, leaving the variable as it was, when the folder cannot
// be made.
QString chooseEngineLockFolder();

} // namespace desk::common
