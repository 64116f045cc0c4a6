#include "desk/options/FolderCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace desk::options {

namespace {

constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
// A copy's folders open to no one outside the owner and its group, whatever the originals
// allow: a backup gathers the agency's files in a folder that may be reachable by all.
constexpr mode_t kFolderModeAllowed = 0750;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool copyLink(const QString &link, const QString &copy, QString *error)
{
    const QByteArray from = QFile::encodeName(link);
    std::vector<char> target(4096);
    const ssize_t length = ::readlink(from.constData(), target.data(), target.size() - 1);
    if (length < 0) {
        *error = systemError();
        return false;
    }
    target[size_t(length)] = '\0';
    if (::symlink(target.data(), QFile::encodeName(copy).constData()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

// The mode bits as stored: QFileInfo's permissions tell what the running user may do, which
// for root is everything. `allowed` narrows them.
void keepMode(const QString &original, const QString &copy, mode_t allowed = 07777)
{
    struct stat status {};
    if (::stat(QFile::encodeName(original).constData(), &status) == 0)
        ::chmod(QFile::encodeName(copy).constData(), status.st_mode & allowed);
}

// A read-only copy cannot be opened to set its time: the time is set by name.
void keepModificationTime(const QFileInfo &original, const QString &copy)
{
    const qint64 ms = original.lastModified().toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000L;
    ::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0);
}

// Whether the system refuses this user to open `path` for reading (its mode, its ACL or its
// owner's choice); other failures are not told here, the copy reports them. O_NONBLOCK: a pipe
// put at the name since the listing must not hang the backup in this open.
bool refusedToThisUser(const QString &path, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (folder ? O_DIRECTORY : 0));
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

QString asideName(const QString &target)
{
    const QFileInfo info(target);
    for (int n = 1;; ++n) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".precedente-") + QString::number(n);
        if (!QFileInfo(name).exists() && !QFileInfo(name).isSymLink())
            return name;
    }
}

} // namespace

int FolderCopy::countEntries(const QString &source)
{
    int count = 0;
    const QFileInfoList entries = QDir(source).entryInfoList(kAllEntries, QDir::Name);
    for (const QFileInfo &entry : entries) {
        ++count;
        if (entry.isDir() && !entry.isSymLink())
            count += countEntries(entry.absoluteFilePath());
    }
    return count;
}

void FolderCopy::fail(const QString &path, const QString &reason)
{
    m_failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

void FolderCopy::step()
{
    if (m_stepped)
        m_stepped();
}

void FolderCopy::keepFolderMode(const QString &original, const QString &copy)
{
    keepMode(original, copy, kFolderModeAllowed);
}

bool FolderCopy::copyTree(const QString &source, const QString &target)
{
    const int failuresBefore = int(m_failures.size());
    const QFileInfo folder(source);
    if (!folder.isDir()) {
        fail(source, QStringLiteral("la cartella non esiste"));
        return false;
    }
    if (!folder.isReadable() || !folder.isExecutable()) {
        fail(source, QStringLiteral("la cartella non è leggibile"));
        return false;
    }
    const QFileInfoList entries = QDir(source).entryInfoList(kAllEntries, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString from = entry.absoluteFilePath();
        const QString to = target + QLatin1Char('/') + entry.fileName();
        QString error;
        if (entry.isSymLink()) {
            if (!copyLink(from, to, &error))
                fail(from, error);
        } else if (entry.isDir()) {
            if (refusedToThisUser(from, true)) {
                m_unreadable << QDir::toNativeSeparators(from);
            } else if (!QDir().mkdir(to)) {
                fail(from, QStringLiteral("impossibile creare la cartella %1")
                               .arg(QDir::toNativeSeparators(to)));
            } else {
                copyTree(from, to);
                keepMode(from, to, kFolderModeAllowed);
            }
        } else if (entry.isFile()) {
            if (m_excluded.contains(entry.canonicalFilePath())) {
                step();
                continue;
            }
            QFile file(from);
            if (refusedToThisUser(from, false)) {
                m_unreadable << QDir::toNativeSeparators(from);
            } else if (!file.copy(to)) {
                fail(from, file.errorString());
            } else {
                keepModificationTime(entry, to);
                keepMode(from, to);
            }
        } else {
            fail(from, QStringLiteral("non è un file che si possa copiare"));
        }
        step();
    }
    return m_failures.size() == failuresBefore;
}

bool FolderCopy::replaceFolder(const QString &staging, const QString &target, QString *error,
                               QString *leftOver)
{
    QString aside;
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        aside = asideName(target);
        if (!QDir().rename(target, aside)) {
            *error = QStringLiteral("impossibile sostituire la copia precedente %1")
                         .arg(QDir::toNativeSeparators(target));
            return false;
        }
    }
    if (!QDir().rename(staging, target)) {
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        *error = QStringLiteral("impossibile creare la cartella %1")
                     .arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!aside.isEmpty() && !QDir(aside).removeRecursively())
        *leftOver = aside;
    return true;
}

} // namespace desk::options
