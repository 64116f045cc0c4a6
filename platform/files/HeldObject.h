#pragma once

#include <QString>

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
// names opened or made beneath a folder) reaches the object that was opened, whatever
// happens to its name meanwhile.
//
// Design note: O_PATH | O_NOFOLLOW opens a symbolic link itself rather than failing, and
// O_PATH opens anything without side effects (a FIFO or a device is not opened for I/O). So
// every step is checked with fstat: a link ends the walk, anything but a folder on the way ends
// it, and the last object must be of the kind asked for. Folders made on the way are made with
// mkdirat from the parent's descriptor and then opened like the others, so a name swapped
// between the two calls is caught by the same checks.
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
    // last one when a folder is asked for, are made (mode 0755, narrowed by the umask or by
    // the parent's default ACL). A relative path fails.
    static HeldObject open(const QString &absolutePath, ObjectKind kind, bool makeFolders = false);
    // The same beneath this folder: `relative` holds one or more names separated by "/", none of
    // them "." or "..". Fails when this object is not an open folder.
    HeldObject openBelow(const QString &relative, ObjectKind kind, bool makeFolders = false) const;

    // Puts a copy of the file `source` beneath this folder under `name` (one name), with the
    // permission bits `mode`, only when nothing at all (not even a link) has that name. The
    // copy is written to a new file made exclusively beside the name and renamed to it without
    // replacing anything, so a half-written file never has the name and nothing is written
    // through a link. *error (Italian) tells why when it failed.
    Placement placeCopy(const QString &name, const QString &source, int mode, QString *error) const;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const struct stat &status() const { return m_status; }
    // The path it was asked for, for messages.
    const QString &path() const { return m_path; }
    // "/proc/self/fd/N": the held object itself for the calls that take a path (ACLs, reading
    // a file); the kernel resolves it to the object, never by its name.
    QString descriptorPath() const;

    // Why it was not opened, in Italian ("è un collegamento simbolico, che non viene
    // seguito"), naming the step of the path when it was not the last one; empty when open.
    const QString &failure() const { return m_failure; }
    // The errno of the failure: ELOOP for a symbolic link, ENOTDIR for what is not a folder,
    // EINVAL for what is not a plain file or a name that is not allowed.
    int error() const { return m_error; }

private:
    static HeldObject walk(int start, const QString &startPath, const QStringList &names,
                           ObjectKind kind, bool makeFolders, const QString &path);
    void fail(int error, const QString &reason);
    void close();

    int m_fd = -1;
    struct stat m_status {};
    QString m_path;
    QString m_failure;
    int m_error = 0;
};

} // namespace platform::files
