/*
 * Wraps a directory descriptor together with the path used to reach it. open resolves a path with
 * links followed. subfolder makes and opens a child by name, relative to the descriptor, with
 * links refused, and builds the child's path from the parent's path for messages. The descriptor
 * is owned: a move hands it over and leaves the source at -1, and destruction or move assignment
 * closes any descriptor held. freeBytes asks the file system through the same descriptor.
 */
#include "platform/files/FolderHandle.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::files {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    // -1 marks the moved-from handle as not open, so its destructor closes nothing.
    other.m_fd = -1;
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    // Without this check, self-assignment would close the descriptor it then keeps.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

FolderHandle FolderHandle::open(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("la cartella «%1» non si apre: %2").arg(path, systemReason(errno));
        return {};
    }
    QString spelled = path;
    // Trailing slashes are trimmed but a lone "/" is kept: "/data//" becomes "/data", while "/"
    // stays "/".
    while (spelled.size() > 1 && spelled.endsWith(QLatin1Char('/')))
        spelled.chop(1);
    return FolderHandle(fd, spelled);
}

FolderHandle FolderHandle::subfolder(const QString &name, QString *error) const
{
    // Only the root path ends in "/", so "/" with "a" gives "/a" and "/data" with "a" gives
    // "/data/a". The path is built before validation so the error can show it.
    const QString path =
        m_path.endsWith(QLatin1Char('/')) ? m_path + name : m_path + QLatin1Char('/') + name;
    // A handle that is not open, or a name such as ".." or "a/b", is refused before any system
    // call, so nothing is made outside this folder.
    if (m_fd < 0 || !isSingleName(name)) {
        *error = QStringLiteral("«%1» non è il nome di una cartella").arg(path);
        return {};
    }
    const QByteArray encoded = QFile::encodeName(name);
    // mkdirat never follows a link at the name (it fails with EEXIST), and O_NOFOLLOW refuses
    // the link when the folder is then opened.
    if (::mkdirat(m_fd, encoded.constData(), 0777) != 0 && errno != EEXIST) {
        *error = QStringLiteral("la cartella «%1» non si crea: %2").arg(path, systemReason(errno));
        return {};
    }
    // EEXIST was accepted above, so an existing entry is simply opened here; whatever sits at the
    // name is judged by this open.
    const int fd =
        ::openat(m_fd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        return FolderHandle(fd, path);
    // errno is saved first because fstatat may overwrite it.
    const int reason = errno;
    struct stat status {};
    // The link test comes first, so a link is reported as a link whatever errno the open gave.
    if (::fstatat(m_fd, encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        *error = QStringLiteral("al posto della cartella «%1» c'è un collegamento simbolico, che "
                                "non si segue")
                     .arg(path);
    } else if (reason == ENOTDIR) {
        *error = QStringLiteral("«%1» non è una cartella").arg(path);
    } else {
        *error = QStringLiteral("la cartella «%1» non si apre: %2").arg(path, systemReason(reason));
    }
    return {};
}

std::optional<qint64> FolderHandle::freeBytes() const
{
    struct statvfs status {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &status) != 0)
        return std::nullopt;
    // Blocks free for unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4,096,000.
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

bool FolderHandle::isSingleName(const QString &name)
{
    // "/" would reach another folder and NUL would cut the encoded name short; "." and ".." name
    // this folder or its parent.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace platform::files
