#pragma once

#include "platform/files/FileAccess.h"
#include "platform/files/FolderHandle.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <fcntl.h>

namespace platform::files {

// Writes a file under its name without ever writing through what the name points to. The
// bytes go to a new file beside the name, created exclusively and given its rights before
// the first byte; commit() renames it over the name in one step. A symbolic link, or anything
// but a plain file, already at the name is refused: never followed (QSaveFile follows it and
// replaces the link's target) and never replaced. So a link planted by another user in a
// shared folder cannot turn a download or a backup into a write on some other file. A file
// given by path is written in whatever folder the path leads to; one given by name in an open
// folder (FolderHandle) in that very folder, so that a link planted along the path is not
// followed either.
//
// Until commit() the name keeps what it held; the new file is removed by cancelWriting(),
// by a failed commit() and by the destructor of an object not committed. The interface is
// QSaveFile's, whose place it takes. One thread at a time per object.
class ReplacingFile {
public:
    // Without `access`, the new file gets the rights of the plain file already at the name
    // (its permission bits, without set-user-ID, set-group-ID and sticky bits), else those any
    // new file gets (0666 less the umask, or the folder's default ACL).
    explicit ReplacingFile(QString fileName, std::optional<FileAccess> access = std::nullopt);
    // The file `name` inside an open folder, whatever becomes of the folder's path meanwhile
    // (the folder is held open by this object). `name` must be a single name
    // (FolderHandle::isSingleName); otherwise, or when the folder is not open, open() fails.
    ReplacingFile(const FolderHandle &folder, const QString &name,
                  std::optional<FileAccess> access = std::nullopt);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // False, with errorString(), when the name is a link or no plain file, or the new file
    // cannot be created.
    bool open();
    // The bytes written, or -1 with errorString().
    qint64 write(const char *data, qint64 size);
    qint64 write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the new file to the disk and renames it over the name. False (new file removed)
    // after any earlier failure or when the rename fails.
    bool commit();
    void cancelWriting();

    const QString &fileName() const { return m_fileName; }
    const QString &errorString() const { return m_error; }

    // The whole of `bytes` as the file; false with *error (Italian) when it was not written.
    static bool writeWhole(const QString &fileName, const QByteArray &bytes, QString *error,
                           std::optional<FileAccess> access = std::nullopt);

private:
    void fail(const QString &reason);
    void discard();

    QString m_fileName;
    std::optional<FileAccess> m_access;
    // Names are taken relative to m_folder: the working folder with whole paths, or a
    // descriptor of the folder of our own with single names.
    int m_folder = AT_FDCWD;
    QByteArray m_name;
    QByteArray m_temporaryStem;
    QString m_folderError;  // why a folder given cannot be used
    QByteArray m_temporary; // the new file's name, empty when there is none
    int m_fd = -1;
    bool m_failed = false;
    QString m_error;
};

} // namespace platform::files
