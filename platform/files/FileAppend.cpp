/*
 * Appends bytes to a log file through a raw POSIX descriptor and checks what was actually opened
 * before writing. open refuses a symbolic link as the last name. fstat on the open descriptor then
 * rejects anything but a regular file, a file with more than one link, and a file of another
 * owner. The write loop handles interrupted and short writes. close always runs, and its failure
 * counts only when nothing failed before it.
 */
#include "platform/files/FileAppend.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool appendToFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    // O_NONBLOCK: a FIFO planted at the name must not hold the program; it is refused below.
    const int fd = ::open(
        QFile::encodeName(fileName).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    // ELOOP is what O_NOFOLLOW gives when the last part of the name is a symbolic link.
    if (fd < 0) {
        *error = errno == ELOOP ? QStringLiteral("il nome è un collegamento simbolico, attraverso "
                                                 "il quale non si scrive")
                                : systemReason(errno);
        return false;
    }
    struct stat status {};
    // Checking the descriptor rather than the name means the file checked is the file written. A
    // failed fstat falls through to the last branch, which reports its errno.
    bool written = ::fstat(fd, &status) == 0;
    if (written && !S_ISREG(status.st_mode)) {
        *error = QStringLiteral("il nome non è di un file ordinario");
        written = false;
    } else if (written && status.st_nlink > 1) {
        // A hard link is another name of some other file: appending would write to that file.
        *error = QStringLiteral("il file ha più di un nome (un collegamento fisico), attraverso "
                                "il quale non si scrive");
        written = false;
    } else if (written && status.st_uid != ::geteuid()) {
        *error = QStringLiteral("il file è di un altro utente, e non vi si scrive");
        written = false;
    } else if (!written) {
        *error = systemReason(errno);
    }
    qint64 done = 0;
    while (written && done < bytes.size()) {
        // write may take fewer bytes than asked. done advances by what it took until every byte is
        // written; an EINTR retries the same range.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemReason(errno);
            written = false;
        } else {
            done += n;
        }
    }
    // The descriptor is closed on every path. A close error replaces success but never an earlier
    // error message.
    if (::close(fd) != 0 && written) {
        *error = systemReason(errno);
        written = false;
    }
    return written;
}

} // namespace platform::files
