/*
 * Opens files and folders one path name at a time with openat and O_PATH | O_NOFOLLOW, starting
 * from a duplicate of a descriptor of "/" or of a held folder, and keeps the descriptor, its fstat
 * result and the path asked for. open(), openBelow() and subfolder() check their input and then
 * all pass to walk(), which owns the descriptor as it moves down. openFolderFollowingLinks()
 * instead resolves its whole path in one kernel call. Every failure goes through fail(), which
 * closes the descriptor and keeps an errno with an Italian reason, so a failed object is never
 * open. placeCopy() checks a name in a held folder with fstatat and leaves the writing to
 * copyIntoFolder().
 */
#include "platform/files/HeldObject.h"

#include "platform/files/FolderCopy.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::files {

namespace {

// Common errnos get fixed Italian wording; any other falls back to strerror's localized text
// followed by the errno number in parentheses.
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
    // The quoted step names the folder on the way when the failure is not at the last name. For a
    // middle step, ENOENT is reworded as a missing folder, since only folders are walked through.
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

// What subfolder() says: the folder by its path, as the editors show it.
QString subfolderText(int error, bool making, const QString &path)
{
    // `making` selects the wording for a failed mkdirat; otherwise the folder could not be opened.
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (making)
        return QStringLiteral("la cartella «%1» non si crea: %2").arg(path, reason);
    if (error == ELOOP)
        return QStringLiteral("al posto della cartella «%1» c'è un collegamento simbolico, che "
                              "non si segue")
            .arg(path);
    if (error == ENOTDIR)
        return QStringLiteral("«%1» non è una cartella").arg(path);
    return QStringLiteral("la cartella «%1» non si apre: %2").arg(path, reason);
}

// `name` beneath the folder `base`, without doubling the "/" of the root folder.
QString joined(const QString &base, const QString &name)
{
    // For example, base "/" with "etc" gives "/etc", and base "/srv" gives "/srv/etc".
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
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
    // The moved-from object gives up the descriptor, so its destructor does not close the one now
    // owned here.
    other.m_fd = -1;
}

HeldObject &HeldObject::operator=(HeldObject &&other) noexcept
{
    // Without this guard, a self-move would close the descriptor it is about to keep.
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

HeldObject HeldObject::open(const QString &absolutePath, ObjectKind kind, bool makeFolders,
                            int folderMode)
{
    if (!QDir::isAbsolutePath(absolutePath)) {
        HeldObject object;
        object.m_path = absolutePath;
        object.fail(EINVAL, QStringLiteral("il percorso non è assoluto"));
        return object;
    }
    // ".." is resolved by text before anything is opened: "/srv/a/../b/" becomes "/srv/b" and
    // splits into "srv", "b". For "/" the list is empty and walk() returns the root itself.
    const QString clean = QDir::cleanPath(absolutePath);
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QStringList names = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    HeldObject object =
        walk(root, QString(), names, kind, makeFolders, folderMode, absolutePath, Wording::Steps);
    // walk() works on its own duplicate, so this descriptor is closed whether the walk succeeded
    // or not.
    if (root >= 0)
        ::close(root);
    return object;
}

HeldObject HeldObject::openBelow(const QString &relative, ObjectKind kind, bool makeFolders,
                                 int folderMode) const
{
    // The joined path is built before the checks so that even a refusal names it.
    const QString path = joined(m_path, relative);
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Rejects an empty `relative` and any "." or "..". An openat of ".." would leave the held
    // folder.
    const bool allowed =
        !names.isEmpty() && std::all_of(names.begin(), names.end(), [](const QString &name) {
            return name != QLatin1String(".") && name != QLatin1String("..");
        });
    if (!isFolder() || !allowed) {
        HeldObject object;
        object.m_path = path;
        object.fail(EINVAL, isOpen() ? QStringLiteral("nome non ammesso")
                                     : QStringLiteral("la cartella che lo contiene non è aperta"));
        return object;
    }
    return walk(m_fd, m_path, names, kind, makeFolders, folderMode, path, Wording::Steps);
}

HeldObject HeldObject::openFolderFollowingLinks(const QString &path)
{
    HeldObject object;
    object.m_path = path;
    // Trailing slashes go, but "/" itself stays: "/data//" becomes "/data".
    while (object.m_path.size() > 1 && object.m_path.endsWith(QLatin1Char('/')))
        object.m_path.chop(1);
    // This is the only open without O_NOFOLLOW, so links along the path and at it are followed.
    // O_DIRECTORY makes anything but a folder fail.
    object.m_fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (object.m_fd < 0 || ::fstat(object.m_fd, &object.m_status) != 0) {
        const int error = errno;
        object.fail(error, QStringLiteral("la cartella «%1» non si apre: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    return object;
}

HeldObject HeldObject::subfolder(const QString &name, int mode) const
{
    const QString path = joined(m_path, name);
    if (!isFolder() || !isSingleName(name)) {
        HeldObject object;
        object.m_path = path;
        object.fail(EINVAL, QStringLiteral("«%1» non è il nome di una cartella").arg(path));
        return object;
    }
    // A single name, a folder kind and makeFolders set: a missing folder is made with `mode`. The
    // Subfolder wording names the whole path rather than the step.
    return walk(m_fd, m_path, {name}, ObjectKind::Folder, true, mode, path, Wording::Subfolder);
}

HeldObject HeldObject::walk(int start, const QString &startPath, const QStringList &names,
                            ObjectKind kind, bool makeFolders, int folderMode, const QString &path,
                            Wording wording)
{
    HeldObject object;
    object.m_path = path;
    QString step = startPath;
    // Records the failure and moves the object out, so each early return hands back a closed
    // object. `step` is captured by reference, so the message names the step being walked.
    const auto failAt = [&](int error, bool last, bool making) {
        object.fail(error, wording == Wording::Subfolder ? subfolderText(error, making, path)
                                                         : stepText(error, last, step));
        return std::move(object);
    };
    // The start descriptor is duplicated, so walk() can close each parent as it steps down without
    // touching the caller's descriptor.
    object.m_fd = start >= 0 ? ::fcntl(start, F_DUPFD_CLOEXEC, 0) : -1;
    if (object.m_fd < 0 || ::fstat(object.m_fd, &object.m_status) != 0) {
        const int error = errno;
        if (wording == Wording::Subfolder)
            return failAt(error, true, false);
        object.fail(error, systemText(error));
        return object;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const QByteArray name = QFile::encodeName(names.at(i));
        step = joined(step, names.at(i));
        int next = ::openat(object.m_fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        // Only a missing name is made, and the last one only when a folder is asked for. A file is
        // never created here.
        if (next < 0 && errno == ENOENT && makeFolders && (!last || kind == ObjectKind::Folder)) {
            // EEXIST is tolerated when something appeared between openat and mkdirat. The openat
            // that follows and the checks below decide what it is.
            if (::mkdirat(object.m_fd, name.constData(), mode_t(folderMode)) != 0 &&
                errno != EEXIST)
                return failAt(errno, last, true);
            next = ::openat(object.m_fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0)
            return failAt(errno, last, false);
        ::close(object.m_fd);
        object.m_fd = next;
        if (::fstat(object.m_fd, &object.m_status) != 0)
            return failAt(errno, last, false);
        const mode_t type = object.m_status.st_mode & S_IFMT;
        // O_PATH | O_NOFOLLOW opens a link itself rather than failing, so fstat shows S_IFLNK.
        // This is reported as ELOOP.
        if (type == S_IFLNK)
            return failAt(ELOOP, last, false);
        if (!last && type != S_IFDIR)
            return failAt(ENOTDIR, false, false);
    }
    // With no names, this checks the start object itself: open("/", ObjectKind::File) ends here
    // and fails.
    const mode_t type = object.m_status.st_mode & S_IFMT;
    if (kind == ObjectKind::Folder && type != S_IFDIR)
        return failAt(ENOTDIR, true, false);
    if (kind == ObjectKind::File && type != S_IFREG)
        object.fail(EINVAL, QStringLiteral("non è un file ordinario"));
    return object;
}

std::optional<qint64> HeldObject::freeBytes() const
{
    struct statvfs status {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &status) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, multiplied by the fragment size. For
    // example, 1000 blocks of 4096 bytes give 4096000.
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

bool HeldObject::isSingleName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

Placement HeldObject::placeCopy(const QString &name, const QString &source, int mode,
                                QString *error) const
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return Placement::Failed;
    };
    if (!isFolder() || !isSingleName(name))
        return failed(QStringLiteral("nome non ammesso"));
    struct stat there {};
    // AT_SYMLINK_NOFOLLOW makes even a dangling link count as a taken name.
    if (::fstatat(m_fd, QFile::encodeName(name).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return Placement::AlreadyThere;
    if (errno != ENOENT)
        return failed(systemText(errno));

    // With NoReplace, a name made between the fstatat above and the rename comes back as NameTaken
    // rather than being overwritten.
    const FolderCopy copy =
        copyIntoFolder(*this, name, source, Replacement::NoReplace, FileAccess{mode, {}});
    switch (copy.outcome) {
    case FolderCopy::Outcome::Copied:
        return Placement::Made;
    case FolderCopy::Outcome::NameTaken:
        return Placement::AlreadyThere;
    case FolderCopy::Outcome::SourceNotOpened:
        return failed(QStringLiteral("il modello %1 non si legge: %2")
                          .arg(source, systemText(copy.systemError)));
    case FolderCopy::Outcome::SourceNotRead:
    case FolderCopy::Outcome::Failed:
        break;
    }
    // The errno is preferred when there is one; otherwise copyIntoFolder's own reason is passed
    // on.
    return failed(copy.systemError != 0 ? systemText(copy.systemError) : copy.reason);
}

} // namespace platform::files
