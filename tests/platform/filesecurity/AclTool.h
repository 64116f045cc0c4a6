#pragma once

#include <QString>
#include <QStringList>

namespace tests {

// The system's own ACL tools (the acl package), so the tests check what getfacl shows
// rather than what our library reads back.

// getfacl's listing of `path` without its header, one entry a line ("group:users:rwx",
// "default:user::rwx", ...), with numbers for names when `numeric` ("group:4242:rwx"). Fails
// the test when getfacl fails.
QStringList getfacl(const QString &path, bool numeric = false);
// getfacl's whole output, header included, for byte-for-byte comparisons.
QByteArray getfaclRaw(const QString &path);
// Runs setfacl with `arguments` (e.g. {"-m", "g:daemon:r-x", path}); fails the test when
// setfacl fails.
void setfacl(const QStringList &arguments);

// The entries of `listing` for others ("other::" and "default:other::").
QStringList otherEntries(const QStringList &listing);
// True when no entry of `listing` for others holds write permission.
bool othersCannotWrite(const QStringList &listing);

} // namespace tests
