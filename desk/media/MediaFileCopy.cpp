#include "desk/media/MediaFileCopy.h"

#include "desk/media/ListingMediaFolder.h"

#include "platform/files/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>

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

// A copy of `source` written into `copy`'s new file and flushed to the disk, not yet given a
// name (`copy` replaces nothing: each name tried keeps what it holds); false with the reason in
// `error`, nothing left.
bool copyToNewFile(const QString &source, platform::files::ReplacingFile &copy, QString *error)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = QStringLiteral("il file non si può leggere (%1).").arg(systemReason(errno));
        return false;
    }
    if (!copy.open()) {
        ::close(in);
        *error = QStringLiteral("non si può scrivere nella cartella (%1).").arg(copy.errorString());
        return false;
    }
    const bool written = copy.writeFrom(in) && copy.finishWriting();
    ::close(in);
    if (!written) {
        *error = (copy.readFailed() ? QStringLiteral("lettura interrotta (%1).")
                                    : QStringLiteral("scrittura interrotta (%1)."))
                     .arg(copy.errorString());
        copy.cancelWriting();
    }
    return written;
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
    const ListingMediaFolder target =
        ListingMediaFolder::open(ListingMediaFolder::openPhotoFolder(photoFolder), listingId);
    if (!target.isOpen()) {
        return failed(QStringLiteral("non si può creare la cartella %1 (%2).")
                          .arg(listingMediaFolder(photoFolder, listingId), target.error()));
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

    // No rights of our own: the copy gets what the folder gives any new file (its default ACL
    // where it has one), as the other seats of the agency must read it and nobody else.
    platform::files::ReplacingFile copy(target.folder(), info.fileName(), std::nullopt,
                                        platform::files::Replacement::NoReplace);
    QString error;
    if (!copyToNewFile(source, copy, &error))
        return failed(error);

    for (int n = 0; n < kMaxCandidates; ++n) {
        const QString name = candidateName(info.fileName(), n);
        const QString target = targetFolder + name;
        if (target.size() > maxPathLength) {
            return failed(QStringLiteral("il percorso nella cartella dell'annuncio supererebbe "
                                         "i %1 caratteri ammessi.")
                              .arg(maxPathLength));
        }
        if (copy.commitAs(name))
            return {Outcome::Copied, target, {}};
        if (!copy.nameTaken()) {
            return failed(
                QStringLiteral("non si può scrivere nella cartella (%1).").arg(copy.errorString()));
        }
        const QByteArray encoded = QFile::encodeName(name);
        if (isEntry(source, folder, encoded) || sameContent(source, folder, encoded))
            return {Outcome::Present, target, {}};
    }
    return failed(QStringLiteral("nessun nome libero nella cartella."));
}

} // namespace desk::media
