#include "platform/files/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

constexpr int kNameAttempts = 100;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The refusal of a name that is no plain file; empty when the name is free or a plain file,
// whose permission bits then go to *mode. *systemError is the errno of a failed look.
QString refusalOf(int folder, const QByteArray &name, std::optional<int> *mode, int *systemError)
{
    struct stat status {};
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return QString();
        *systemError = errno;
        return systemReason(errno);
    }
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("il nome è un collegamento simbolico, attraverso il quale non "
                              "si scrive");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("il nome non è di un file ordinario");
    *mode = int(status.st_mode & 0777);
    return QString();
}

// Renames within `folder` without replacing: true when done; false with errno EEXIST when
// `to` exists.
bool renameNoReplace(int folder, const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // File systems without the flag: a hard link fails on an existing name as well.
    if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
        ::unlinkat(folder, from.constData(), 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    // No hard links either (shared folders of some servers): check, then rename. Not atomic: a
    // name made between the two is replaced (a link so made is replaced itself, never written
    // through), which such file systems leave no way to rule out.
    struct stat st {};
    if (::fstatat(folder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

} // namespace

ReplacingFile::ReplacingFile(QString fileName, std::optional<FileAccess> access)
    : m_fileName(std::move(fileName)), m_access(std::move(access)),
      m_name(QFile::encodeName(m_fileName))
{
    const QFileInfo info(m_fileName);
    m_temporaryStem =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
}

ReplacingFile::ReplacingFile(const HeldObject &folder, const QString &name,
                             std::optional<FileAccess> access, Replacement replacement)
    : m_fileName(folder.path() + QLatin1Char('/') + name), m_folderPath(folder.path()),
      m_access(std::move(access)), m_replacement(replacement), m_name(QFile::encodeName(name)),
      m_temporaryStem("." + m_name)
{
    if (!HeldObject::isSingleName(name))
        m_folderError = QStringLiteral("«%1» non è il nome di un file").arg(name);
    else if (!folder.isFolder())
        m_folderError = QStringLiteral("la cartella non è aperta");
    else if ((m_folder = ::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0)) < 0)
        m_folderError = systemReason(errno);
}

ReplacingFile::~ReplacingFile()
{
    discard();
    if (m_folder != AT_FDCWD && m_folder >= 0)
        ::close(m_folder);
}

void ReplacingFile::fail(const QString &reason, int systemError)
{
    m_failed = true;
    m_error = reason;
    m_systemError = systemError;
}

void ReplacingFile::failWith(int systemError)
{
    fail(systemReason(systemError), systemError);
}

void ReplacingFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    m_temporary.clear();
}

bool ReplacingFile::open()
{
    discard();
    m_failed = false;
    m_error.clear();
    m_systemError = 0;
    m_readFailed = false;
    m_nameTaken = false;
    if (!m_folderError.isEmpty()) {
        fail(m_folderError);
        return false;
    }
    // A name that is never replaced is never written through either: nothing to look at.
    std::optional<int> existingMode;
    int lookError = 0;
    if (const QString refusal = m_replacement == Replacement::Replace
                                    ? refusalOf(m_folder, m_name, &existingMode, &lookError)
                                    : QString();
        !refusal.isEmpty()) {
        fail(refusal, lookError);
        return false;
    }

    // Rights chosen here are set exactly on a file that nobody else can open meanwhile; a new
    // file left to the system gets the umask and the folder's default ACL.
    const bool chosen = m_access.has_value() || existingMode.has_value();
    const int chosenMode = m_access ? m_access->mode : existingMode.value_or(0600);
    const bool withGroup = m_access && m_access->groupId;
    const gid_t group = withGroup ? gid_t(*m_access->groupId) : gid_t(-1);
    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        const QByteArray candidate = m_temporaryStem + ".nuovo-" +
                                     QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::openat(m_folder, candidate.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        chosen ? 0600 : 0666);
        if (m_fd >= 0)
            m_temporary = candidate;
        else if ((error = errno) != EEXIST)
            break;
    }
    if (m_fd < 0) {
        failWith(error);
        return false;
    }
    if (chosen) {
        int mode = chosenMode & 0777;
        if (withGroup && ::fchown(m_fd, uid_t(-1), group) != 0)
            mode &= ~0070;
        if (::fchmod(m_fd, mode_t(mode)) != 0) {
            failWith(errno);
            discard();
            return false;
        }
    }
    return true;
}

qint64 ReplacingFile::write(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed) {
        if (!m_failed)
            fail(QStringLiteral("il file non è aperto"));
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWith(errno);
            return -1;
        }
        done += written;
    }
    return done;
}

bool ReplacingFile::writeFrom(int source)
{
    char buffer[65536];
    for (;;) {
        if (m_fd < 0 || m_failed) {
            if (!m_failed)
                fail(QStringLiteral("il file non è aperto"));
            return false;
        }
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failWith(errno);
            m_readFailed = true;
            return false;
        }
        if (write(buffer, got) != got)
            return false;
    }
}

bool ReplacingFile::finishWriting()
{
    if (m_fd < 0 && !m_failed && !m_temporary.isEmpty())
        return true; // finished before
    if (m_fd < 0 || m_failed) {
        if (!m_failed)
            fail(QStringLiteral("il file non è aperto"));
        discard();
        return false;
    }
    const bool synced = ::fsync(m_fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!synced || !closed) {
        failWith(synced ? closeError : syncError);
        discard();
        return false;
    }
    return true;
}

bool ReplacingFile::rename(const QByteArray &name)
{
    m_nameTaken = false;
    // rename() replaces the name itself: a link planted there since open() is replaced, not
    // followed.
    const bool renamed =
        m_replacement == Replacement::Replace
            ? ::renameat(m_folder, m_temporary.constData(), m_folder, name.constData()) == 0
            : renameNoReplace(m_folder, m_temporary, name);
    if (!renamed) {
        const int error = errno;
        if (m_replacement == Replacement::NoReplace && error == EEXIST) {
            // Not a failure of the new file: it stays for another name.
            m_nameTaken = true;
            m_error = systemReason(error);
            m_systemError = error;
            return false;
        }
        failWith(error);
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool ReplacingFile::commit()
{
    return finishWriting() && rename(m_name);
}

bool ReplacingFile::commitAs(const QString &name)
{
    if (m_folderPath.isNull() || !HeldObject::isSingleName(name)) {
        fail(QStringLiteral("«%1» non è il nome di un file").arg(name));
        discard();
        return false;
    }
    const QByteArray encoded = QFile::encodeName(name);
    if (!finishWriting() || !rename(encoded))
        return false;
    m_name = encoded;
    m_fileName = m_folderPath + QLatin1Char('/') + name;
    return true;
}

void ReplacingFile::cancelWriting()
{
    discard();
}

bool ReplacingFile::writeWhole(const QString &fileName, const QByteArray &bytes, QString *error,
                               std::optional<FileAccess> access)
{
    ReplacingFile file(fileName, std::move(access));
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace platform::files
