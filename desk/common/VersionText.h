#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace desk::common {

// Program versions are dotted numbers ("1.10.2", blanks around the text aside). Parts
// compare as numbers, not as characters (1.10 is newer than 1.9), and a missing part counts
// as 0 (1.2 is 1.2.0). The main program's update check and the updater both decide with
// these functions.

// The parts of a version; no value when the text is no version (empty, a part that is not a
// number, a part beyond 32 bits).
std::optional<QList<quint32>> versionParts(const QString &text);

// Below 0, 0 or above 0 as `a` is older than, the same version as, or newer than `b`; no
// value when either text is no version.
std::optional<int> compareVersions(const QString &a, const QString &b);

// Whether `candidate` (an offered version) is newer than `current` (the one in use). A
// candidate that is no version is never newer, and nothing is newer than a current text that
// is no version: a running version that cannot be read must not let any offer through.
bool isNewerVersion(const QString &candidate, const QString &current);

} // namespace desk::common
