#pragma once

#include <QString>

namespace desk::common {

// A value of a program's version information. Linux executables carry no version resource:
// the only value there is the running program's "FileVersion" (the value name compared
// without regard to letter case), which is the build's version text. `fileName` names the
// running program when it is empty or is the path of the running executable. Anything else
// gives an empty text, as a file without version information did. Never throws.
QString getVersionString(const QString &fileName, const QString &valueName);

} // namespace desk::common
