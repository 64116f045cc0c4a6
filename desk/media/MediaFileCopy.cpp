#include "desk/media/MediaFileCopy.h"

#include <QDir>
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

// Renames without replacing: true when done; false with errno EEXIST when `to` exists.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // File systems without the flag: a hard link fails on an existing name as well.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // No hard links either (shared folders of some servers): check, then rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

mode_t creationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Copies `source` into a new temporary file in `folder`; its path, or an empty text with the
// reason in `error`.
QByteArray copyToTemporary(const QString &source, const QString &folder, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("il file non si può leggere (%1).").arg(in.errorString());
        return {};
    }
    QByteArray path = QFile::encodeName(folder + QStringLiteral(".zelk-copia-XXXXXX"));
    const int fd = ::mkstemp(path.data());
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
        ::unlink(path.constData());
        *error = reason;
        return {};
    }
    return path;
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

bool MediaFileCopy::sameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool MediaFileCopy::sameContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        const QByteArray cb = fb.read(kChunk);
        if (ca.isEmpty() || ca != cb)
            return false;
    }
    return true;
}

MediaFileCopy::Result MediaFileCopy::intoFolder(const QString &source, const QString &targetFolder,
                                                int maxPathLength)
{
    const QFileInfo info(source);
    if (!info.exists())
        return failed(QStringLiteral("il file non esiste."));
    if (!info.isFile())
        return failed(QStringLiteral("non è un file."));
    if (sameFile(info.absolutePath(), targetFolder))
        return {Outcome::InFolder, source, {}};
    if (!QDir().mkpath(targetFolder))
        return failed(QStringLiteral("non si può creare la cartella %1.").arg(targetFolder));

    // The very same file may already be there under the name it has in the folder.
    const QString ownName = targetFolder + info.fileName();
    if (sameFile(source, ownName))
        return {Outcome::Present, ownName, {}};

    QString error;
    const QByteArray temporary = copyToTemporary(source, targetFolder, &error);
    if (temporary.isEmpty())
        return failed(error);

    for (int n = 0; n < kMaxCandidates; ++n) {
        const QString target = targetFolder + candidateName(info.fileName(), n);
        if (target.size() > maxPathLength) {
            ::unlink(temporary.constData());
            return failed(QStringLiteral("il percorso nella cartella dell'annuncio supererebbe "
                                         "i %1 caratteri ammessi.")
                              .arg(maxPathLength));
        }
        if (renameNoReplace(temporary, QFile::encodeName(target)))
            return {Outcome::Copied, target, {}};
        if (errno != EEXIST) {
            const int reason = errno;
            ::unlink(temporary.constData());
            return failed(QStringLiteral("non si può scrivere nella cartella (%1).")
                              .arg(systemReason(reason)));
        }
        if (sameFile(source, target) || sameContent(source, target)) {
            ::unlink(temporary.constData());
            return {Outcome::Present, target, {}};
        }
    }
    ::unlink(temporary.constData());
    return failed(QStringLiteral("nessun nome libero nella cartella."));
}

} // namespace desk::media
