#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

// Appends `bytes` to a log file, creating it (0666 less the umask) when missing. A symbolic
// link or anything but a plain file at the name is refused, never written through, and so is
// a file with another name besides (a hard link) or of another user than the one running: a
// name planted in a shared folder cannot make the program append to another file. False with
// *error (Italian) when the bytes were not all written.
bool appendToFile(const QString &fileName, const QByteArray &bytes, QString *error);

} // namespace platform::files
