#pragma once

#include <QString>

#include <optional>

#include <sys/stat.h>

namespace platform::files {

// What a held object must be.
enum class ObjectKind { File, Folder };

// What HeldObject::placeCopy() did.
enum class Placement { Made, AlreadyThere, Failed };

// A file or folder held by an O_PATH descriptor, reached one name at a time, from "/" or from a
// held folder, without following a symbolic link at any step. A link planted on the way, in a
// folder that another user may write, makes the opening fail: it never leads elsewhere. What
// is done afterwards through the descriptor (fstat, ACLs and reads through descriptorPath(),
// names opened or made beneath a folder with the *at calls, the free space of its file system)
// reaches the object that was opened, whatever happens to its name meanwhile. The one
// exception is a folder chosen by whoever configures the program (openFolderFollowingLinks()):
// its own path is followed through links, since it may rightly lie on another disk; what lies
// beneath it is again reached without following one. Move-only; the descriptor is closed with
// the object.
//
// Design note: O_PATH | O_NOFOLLOW opens a symbolic link itself rather than failing, and
// O_PATH opens anything without side effects (a FIFO or a device is not opened for I/O). So
// every step is checked with fstat: a link ends the walk, anything but a folder on the way ends
// it, and the last object must be of the kind asked for. Folders made on the way are made with
// mkdirat from the parent's descriptor and then opened like the others, so a name swapped
// between the two calls is caught by the same checks. An O_PATH descriptor of a folder serves
// as the folder of every *at call (openat with O_CREAT, mkdirat, renameat2, linkat, unlinkat,
// fstatat) and for fstatvfs; it cannot list or change the folder itself.
class HeldObject {
public:
    HeldObject() = default;
    ~HeldObject();
    HeldObject(HeldObject &&other) noexcept;
    HeldObject &operator=(HeldObject &&other) noexcept;
    HeldObject(const HeldObject &) = delete;
    HeldObject &operator=(const HeldObject &) = delete;

    // Opens `absolutePath`, cleaned lexically first ("a/../b" is "b": nothing on disk decides
    // where ".." leads), from "/". With makeFolders, the folders missing on the way, and the
    // last one when a folder is asked for, are made with the permission bits `folderMode`,
    // narrowed by the umask or by the parent's default ACL. A relative path fails.
    static HeldObject open(const QString &absolutePath, ObjectKind kind, bool makeFolders = false,
                           int folderMode = 0755);
    // The same beneath this folder: `relative` holds one or more names separated by "/", none of
    // them "." or "..". Fails when this object is not an open folder.
    HeldObject openBelow(const QString &relative, ObjectKind kind, bool makeFolders = false,
                         int folderMode = 0755) const;

    // The folder at `path` (absolute or relative to the working folder), links along it and at
    // it followed, for a folder chosen by whoever configures the program. path() is `path`
    // without a final "/". When it cannot be opened or is no folder, failure() says so.
    static HeldObject openFolderFollowingLinks(const QString &path);
    // The folder `name` (one name, isSingleName()) inside this one, made with the permission
    // bits `mode` (narrowed by the umask or by this folder's default ACL) when missing, and
    // never reached through a link in its place. failure() names the folder's path.
    HeldObject subfolder(const QString &name, int mode) const;

    // Puts a copy of the file `source` beneath this folder under `name` (one name), with the
    // permission bits `mode`, only when nothing at all (not even a link) has that name. The
    // copy is written to a new file made exclusively beside the name and renamed to it without
    // replacing anything (copyIntoFolder()), so a half-written file never has the name and
    // nothing is written through a link. *error (Italian) tells why when it failed.
    Placement placeCopy(const QString &name, const QString &source, int mode, QString *error) const;

    bool isOpen() const { return m_fd >= 0; }
    bool isFolder() const { return isOpen() && S_ISDIR(m_status.st_mode); }
    int descriptor() const { return m_fd; }
    const struct stat &status() const { return m_status; }
    // The path it was asked for, for messages and stored paths.
    const QString &path() const { return m_path; }
    // "/proc/self/fd/N": the held object itself for the calls that take a path (ACLs, reading
    // a file); the kernel resolves it to the object, never by its name.
    QString descriptorPath() const;

    // The bytes an unprivileged user may still write on the file system of the object; none
    // when it is not open or the system does not say.
    std::optional<qint64> freeBytes() const;

    // Whether `name` can name an entry of a folder by itself: not empty, not "." or "..", and
    // without "/" or NUL.
    static bool isSingleName(const QString &name);

    // Why it was not opened, in Italian ("è un collegamento simbolico, che non viene
    // seguito"), naming the step of the path when it was not the last one; empty when open.
    const QString &failure() const { return m_failure; }
    // The errno of the failure: ELOOP for a symbolic link, ENOTDIR for what is not a folder,
    // EINVAL for what is not a plain file or a name that is not allowed.
    int error() const { return m_error; }

private:
    // How a failure is told: the step of a walked path, or the folder opened by subfolder().
    enum class Wording { Steps, Subfolder };

    static HeldObject walk(int start, const QString &startPath, const QStringList &names,
                           ObjectKind kind, bool makeFolders, int folderMode, const QString &path,
                           Wording wording);
    void fail(int error, const QString &reason);
    void close();

    int m_fd = -1;
    struct stat m_status {};
    QString m_path;
    QString m_failure;
    int m_error = 0;
};

} // namespace platform::files
