#pragma once

#include <QString>

namespace platform::exchange {

// The file-name part of a file name that came from the exchange server (after its last "/"
// or "\", the server being free to send Windows paths), when it is safe to put into a folder
// of ours: not empty, not "." or "..", without control characters and without "|" (the field
// separator of the commands that carry it). Anything else gives an empty text, and the caller
// refuses the file: a name from outside never chooses where a file goes.
QString safeLeafName(const QString &serverFileName);

} // namespace platform::exchange
