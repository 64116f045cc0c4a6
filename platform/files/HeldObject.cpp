#include "platform/files/HeldObject.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::files {

namespace {

QString systemText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("il percorso non esiste");
    case EACCES:
        return QStringLiteral("accesso negato");
    case EPERM:
        return QStringLiteral("operazione non permessa");
    case EROFS:
        return QStringLiteral("il file system è di sola lettura");
    case ENOSPC:
        return QStringLiteral("il disco è pieno");
    case ENAMETOOLONG:
        return QStringLiteral("il percorso è troppo lungo");
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" (errore %1)").arg(error);
}

// The reason a step failed; `step` is the path up to that step, named when it is not the last.
QString stepText(int error, bool last, const QString &step)
{
    const QString where = QStringLiteral("«%1» ").arg(step);
    switch (error) {
    case ELOOP:
        return last ? QStringLiteral("è un collegamento simbolico, che non viene seguito")
                    : where + QStringLiteral("è un collegamento simbolico, che non viene seguito");
    case ENOTDIR:
        return last ? QStringLiteral("non è una cartella")
                    : where + QStringLiteral("non è una cartella");
    case ENOENT:
        return last ? QStringLiteral("il percorso non esiste")
                    : QStringLiteral("la cartella «%1» non esiste").arg(step);
    default:
        break;
    }
    return last ? systemText(error) : where + systemText(error);
}

bool allowedName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

// Copies the whole of `from` to `to`; false with errno set.
bool copyAll(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

} // namespace

HeldObject::~HeldObject()
{
    close();
}

HeldObject::HeldObject(HeldObject &&other) noexcept
    : m_fd(other.m_fd), m_status(other.m_status), m_path(std::move(other.m_path)),
      m_failure(std::move(other.m_failure)), m_error(other.m_error)
{
    other.m_fd = -1;
}

HeldObject &HeldObject::operator=(HeldObject &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_status = other.m_status;
        m_path = std::move(other.m_path);
        m_failure = std::move(other.m_failure);
        m_error = other.m_error;
        other.m_fd = -1;
    }
    return *this;
}

void HeldObject::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void HeldObject::fail(int error, const QString &reason)
{
    close();
    m_error = error;
    m_failure = reason;
}

QString HeldObject::descriptorPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

HeldObject HeldObject::open(const QString &absolutePath, ObjectKind kind, bool makeFolders)
{
    if (!QDir::isAbsolutePath(absolutePath)) {
        HeldObject object;
        object.m_path = absolutePath;
        object.fail(EINVAL, QStringLiteral("il percorso non è assoluto"));
        return object;
    }
    const QString clean = QDir::cleanPath(absolutePath);
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QStringList names = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    HeldObject object = walk(root, QString(), names, kind, makeFolders, absolutePath);
    if (root >= 0)
        ::close(root);
    return object;
}

HeldObject HeldObject::openBelow(const QString &relative, ObjectKind kind, bool makeFolders) const
{
    const QString path = m_path + QLatin1Char('/') + relative;
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool allowed =
        !names.isEmpty() && std::all_of(names.begin(), names.end(), [](const QString &name) {
            return name != QLatin1String(".") && name != QLatin1String("..");
        });
    if (!isOpen() || !S_ISDIR(m_status.st_mode) || !allowed) {
        HeldObject object;
        object.m_path = path;
        object.fail(EINVAL, isOpen() ? QStringLiteral("nome non ammesso")
                                     : QStringLiteral("la cartella che lo contiene non è aperta"));
        return object;
    }
    return walk(m_fd, m_path, names, kind, makeFolders, path);
}

HeldObject HeldObject::walk(int start, const QString &startPath, const QStringList &names,
                            ObjectKind kind, bool makeFolders, const QString &path)
{
    HeldObject object;
    object.m_path = path;
    object.m_fd = start >= 0 ? ::fcntl(start, F_DUPFD_CLOEXEC, 0) : -1;
    if (object.m_fd < 0 || ::fstat(object.m_fd, &object.m_status) != 0) {
        object.fail(errno, systemText(errno));
        return object;
    }
    QString step = startPath;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const QByteArray name = QFile::encodeName(names.at(i));
        step += QLatin1Char('/') + names.at(i);
        int next = ::openat(object.m_fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && makeFolders && (!last || kind == ObjectKind::Folder)) {
            if (::mkdirat(object.m_fd, name.constData(), 0755) != 0 && errno != EEXIST) {
                object.fail(errno, stepText(errno, last, step));
                return object;
            }
            next = ::openat(object.m_fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            object.fail(errno, stepText(errno, last, step));
            return object;
        }
        ::close(object.m_fd);
        object.m_fd = next;
        if (::fstat(object.m_fd, &object.m_status) != 0) {
            object.fail(errno, stepText(errno, last, step));
            return object;
        }
        const mode_t type = object.m_status.st_mode & S_IFMT;
        if (type == S_IFLNK) {
            object.fail(ELOOP, stepText(ELOOP, last, step));
            return object;
        }
        if (!last && type != S_IFDIR) {
            object.fail(ENOTDIR, stepText(ENOTDIR, false, step));
            return object;
        }
    }
    const mode_t type = object.m_status.st_mode & S_IFMT;
    if (kind == ObjectKind::Folder && type != S_IFDIR)
        object.fail(ENOTDIR, stepText(ENOTDIR, true, step));
    else if (kind == ObjectKind::File && type != S_IFREG)
        object.fail(EINVAL, QStringLiteral("non è un file ordinario"));
    return object;
}

Placement HeldObject::placeCopy(const QString &name, const QString &source, int mode,
                                QString *error) const
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return Placement::Failed;
    };
    if (!isOpen() || !S_ISDIR(m_status.st_mode) || !allowedName(name))
        return failed(QStringLiteral("nome non ammesso"));
    const QByteArray target = QFile::encodeName(name);
    struct stat there {};
    if (::fstatat(m_fd, target.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return Placement::AlreadyThere;
    if (errno != ENOENT)
        return failed(systemText(errno));

    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(
            QStringLiteral("il modello %1 non si legge: %2").arg(source, systemText(errno)));
    const QByteArray temporary =
        "." + target + ".nuovo-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int out = ::openat(m_fd, temporary.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (out < 0) {
        const int reason = errno;
        ::close(in);
        return failed(systemText(reason));
    }
    const bool written = copyAll(in, out) && ::fchmod(out, mode_t(mode)) == 0 && ::fsync(out) == 0;
    const int writeError = errno;
    ::close(in);
    const bool closed = ::close(out) == 0;
    if (!written || !closed) {
        ::unlinkat(m_fd, temporary.constData(), 0);
        return failed(systemText(written ? errno : writeError));
    }
    if (::renameat2(m_fd, temporary.constData(), m_fd, target.constData(), RENAME_NOREPLACE) != 0) {
        const int reason = errno;
        ::unlinkat(m_fd, temporary.constData(), 0);
        if (reason == EEXIST)
            return Placement::AlreadyThere;
        return failed(systemText(reason));
    }
    return Placement::Made;
}

} // namespace platform::files
