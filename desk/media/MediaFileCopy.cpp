#include "desk/media/MediaFileCopy.h"

#include "desk/media/ListingMediaFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desk::media {

namespace {

constexpr int kMaxCandidates = 10000;
constexpr qint64 kChunk = 1 << 20;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

MediaFileCopy::Result failed(const QString &text)
{
    return {MediaFileCopy::Outcome::Failed, QString(), text};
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
    // No hard links either (shared folders of some servers): check, then rename.
    struct stat st {};
    if (::fstatat(folder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

mode_t creationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Copies `source` into a new temporary file in `folder`; its name there, or an empty text
// with the reason in `error`.
QByteArray copyToTemporary(const QString &source, int folder, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("il file non si può leggere (%1).").arg(in.errorString());
        return {};
    }
    QByteArray name;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxCandidates && fd < 0; ++attempt) {
        name = ".zelk-copia-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(folder, name.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error =
            QStringLiteral("non si può scrivere nella cartella (%1).").arg(systemReason(errno));
        return {};
    }
    bool ok = true;
    QString reason;
    while (ok) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError) {
                ok = false;
                reason = QStringLiteral("lettura interrotta (%1).").arg(in.errorString());
            }
            break;
        }
        const char *data = chunk.constData();
        qint64 left = chunk.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                ok = false;
                reason = QStringLiteral("scrittura interrotta (%1).").arg(systemReason(errno));
                break;
            }
            data += written;
            left -= written;
        }
    }
    // The temporary file is private (0600); the copy is shared like any file made here.
    if (ok && (::fchmod(fd, creationMode()) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        reason = QStringLiteral("scrittura interrotta (%1).").arg(systemReason(errno));
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = QStringLiteral("scrittura interrotta (%1).").arg(systemReason(errno));
    }
    if (!ok) {
        ::unlinkat(folder, name.constData(), 0);
        *error = reason;
        return {};
    }
    return name;
}

} // namespace

QString MediaFileCopy::candidateName(const QString &fileName, int n)
{
    if (n == 0)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_%1").arg(n);
    if (dot <= 0)
        return fileName + suffix;
    return fileName.left(dot) + suffix + fileName.mid(dot);
}

namespace {

// Whether `path` names the entry `name` of `folder` (device and inode; a link there is
// followed: it is only read).
bool isEntry(const QString &path, int folder, const QByteArray &name)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(path).constData(), &sa) != 0 ||
        ::fstatat(folder, name.constData(), &sb, 0) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether the file `path` holds the same bytes as the entry `name` of `folder`.
bool sameContent(const QString &path, int folder, const QByteArray &name)
{
    QFile fa(path);
    QFile fb;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!fb.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (!fa.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        const QByteArray cb = fb.read(kChunk);
        if (ca.isEmpty() || ca != cb)
            return false;
    }
    return true;
}

bool isFolder(const QString &path, int folder)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(path).constData(), &sa) != 0 || ::fstat(folder, &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

MediaFileCopy::Result MediaFileCopy::intoFolder(const QString &source, const QString &photoFolder,
                                                qint64 listingId, int maxPathLength)
{
    const QFileInfo info(source);
    if (!info.exists())
        return failed(QStringLiteral("il file non esiste."));
    if (!info.isFile())
        return failed(QStringLiteral("non è un file."));
    QString error;
    const ListingMediaFolder target = ListingMediaFolder::open(
        ListingMediaFolder::openPhotoFolder(photoFolder, &error), listingId);
    if (!target.isOpen()) {
        return failed(QStringLiteral("non si può creare la cartella %1 (%2).")
                          .arg(listingMediaFolder(photoFolder, listingId),
                               error.isEmpty() ? target.error() : error));
    }
    const int folder = target.folder().descriptor();
    const QString targetFolder = target.path();
    if (isFolder(info.absolutePath(), folder))
        return {Outcome::InFolder, source, {}};
    if (!ListingMediaFolder::isMediaName(info.fileName())) {
        return failed(
            QStringLiteral("un nome che comincia con un punto non è ammesso nella cartella."));
    }

    // The very same file may already be there under the name it has in the folder.
    if (isEntry(source, folder, QFile::encodeName(info.fileName())))
        return {Outcome::Present, targetFolder + info.fileName(), {}};

    const QByteArray temporary = copyToTemporary(source, folder, &error);
    if (temporary.isEmpty())
        return failed(error);

    for (int n = 0; n < kMaxCandidates; ++n) {
        const QString name = candidateName(info.fileName(), n);
        const QString target = targetFolder + name;
        if (target.size() > maxPathLength) {
            ::unlinkat(folder, temporary.constData(), 0);
            return failed(QStringLiteral("il percorso nella cartella dell'annuncio supererebbe "
                                         "i %1 caratteri ammessi.")
                              .arg(maxPathLength));
        }
        const QByteArray encoded = QFile::encodeName(name);
        if (renameNoReplace(folder, temporary, encoded))
            return {Outcome::Copied, target, {}};
        if (errno != EEXIST) {
            const int reason = errno;
            ::unlinkat(folder, temporary.constData(), 0);
            return failed(QStringLiteral("non si può scrivere nella cartella (%1).")
                              .arg(systemReason(reason)));
        }
        if (isEntry(source, folder, encoded) || sameContent(source, folder, encoded)) {
            ::unlinkat(folder, temporary.constData(), 0);
            return {Outcome::Present, target, {}};
        }
    }
    ::unlinkat(folder, temporary.constData(), 0);
    return failed(QStringLiteral("nessun nome libero nella cartella."));
}

} // namespace desk::media
