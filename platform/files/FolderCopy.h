#pragma once

#include "platform/files/FileAccess.h"
#include "platform/files/ReplacingFile.h"

#include <QString>

#include <optional>

namespace platform::files {

class HeldObject;

// What copyIntoFolder() did.
struct FolderCopy {
    enum class Outcome {
        Copied,          // the copy has the name
        NameTaken,       // NoReplace: something has the name; nothing was changed
        SourceNotOpened, // the source cannot be opened for reading
        SourceNotRead,   // reading the source failed on the way
        Failed,          // the copy could not be made or renamed
    };
    Outcome outcome = Outcome::Failed;
    int systemError = 0; // the errno of a failure; 0 for a refusal of our own
    QString reason;      // the failure in the system's words, or the refusal (Italian)
};

// Copies the file `source` into the held folder `folder` as `name` (one name): the bytes go to
// a new file made exclusively in that folder and given its rights before the first byte
// (ReplacingFile: `access`, else those of the file it replaces or of any new file), flushed
// to the disk and renamed to `name` in one step, so a half-written copy never has the name and
// nothing is written through a link there. With Replace, a plain file at the name is
// replaced and anything else there refused; with NoReplace nothing there is ever replaced.
// The source is read through whatever its path leads to. Nothing is left of a copy that
// failed.
FolderCopy copyIntoFolder(const HeldObject &folder, const QString &name, const QString &source,
                          Replacement replacement, std::optional<FileAccess> access = std::nullopt);

} // namespace platform::files
