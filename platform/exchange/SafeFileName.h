#pragma once

#include <QString>

namespace platform::exchange {

// The file-name part of a file name that came from the exchange server (after its last "/"
// or "\", the server being free to send Windows paths), when it is safe to put into a folder
// of ours and the whole name is safe to send back in a command: the leaf not empty, not "."
// or "..", and nowhere in the name a control character or anything a command field cannot
// hold (PortalCommand::isSendable: "|", "§", line ends, text outside Windows-1252). Anything
// else gives an empty text, and the caller refuses the file: a name from outside never
// chooses where a file goes.
QString safeLeafName(const QString &serverFileName);

} // namespace platform::exchange
