#pragma once

#include <QString>

#include <optional>

namespace platform::files {

// An open folder (a directory descriptor), for making files and folders inside it by name
// rather than by path: once opened, the folder stays the one that was opened whatever is
// renamed or linked along its path meanwhile. A folder given by path is opened following
// links (it is chosen by whoever configures the program); a folder opened inside another one
// never is, so a link planted there by another user in a shared folder is refused rather than
// followed. Move-only; the descriptor is closed with the object.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    // The folder at `path`, links followed. Not open, with *error (Italian), when it cannot be
    // opened or is no folder.
    static FolderHandle open(const QString &path, QString *error);

    // The folder `name` inside this one, made (0777 less the umask) when missing. Not open,
    // with *error (Italian), when `name` is no single name, is a link or anything but a
    // folder, or cannot be made.
    FolderHandle subfolder(const QString &name, QString *error) const;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The path the folder was reached by, without a final "/" (for messages and stored paths).
    const QString &path() const { return m_path; }

    // The bytes an unprivileged user may still write on the folder's file system; none when
    // the system does not say.
    std::optional<qint64> freeBytes() const;

    // Whether `name` can name an entry of a folder by itself: not empty, not "." or "..", and
    // without "/" or NUL.
    static bool isSingleName(const QString &name);

private:
    FolderHandle(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    QString m_path;
};

} // namespace platform::files
