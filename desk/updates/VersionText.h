#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace desk::updates {

// Program versions are dotted numbers ("1.10.2", blanks around the text aside). Parts
// compare as numbers, not as characters (1.10 is newer than 1.9), and a missing part counts
// as 0 (1.2 is 1.2.0).

// The parts of a version; no value when the text is no version (empty, a part that is not a
// number, a part beyond 32 bits).
std::optional<QList<quint32>> versionParts(const QString &text);

// Whether `candidate` (the server's version) is newer than `current` (the program's own). A
// candidate that is no version is never newer; should the own text be no version, the texts
// compare by their characters.
bool isNewerVersion(const QString &candidate, const QString &current);

} // namespace desk::updates
