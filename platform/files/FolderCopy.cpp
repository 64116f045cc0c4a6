/*
 * Copies a source file into a held folder. It opens the source, then streams it through a
 * ReplacingFile that is opened, filled and committed in that order. The result is mapped into a
 * FolderCopy outcome with its errno and reason.
 */
#include "platform/files/FolderCopy.h"

#include "platform/files/HeldObject.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::files {

FolderCopy copyIntoFolder(const HeldObject &folder, const QString &name, const QString &source,
                          Replacement replacement, std::optional<FileAccess> access)
{
    using Outcome = FolderCopy::Outcome;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int error = errno;
        return {Outcome::SourceNotOpened, error, QString::fromLocal8Bit(std::strerror(error))};
    }
    ReplacingFile out(folder, name, std::move(access), replacement);
    // && stops at the first failure, so commit runs only after a complete write; the source
    // descriptor is closed either way.
    const bool copied = out.open() && out.writeFrom(in) && out.commit();
    ::close(in);
    if (copied)
        return {Outcome::Copied, 0, QString()};
    // A refusal at the name is checked before a read error, and anything else is reported as
    // Failed.
    const Outcome outcome = out.nameTaken()    ? Outcome::NameTaken
                            : out.readFailed() ? Outcome::SourceNotRead
                                               : Outcome::Failed;
    return {outcome, out.systemError(), out.errorString()};
}

} // namespace platform::files
