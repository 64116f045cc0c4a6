#pragma once

#include "platform/files/FileAccess.h"
#include "platform/files/HeldObject.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <fcntl.h>

namespace platform::files {

// What committing a new file may do to what is at its name.
enum class Replacement {
    Replace,   // a plain file at the name is replaced in one step
    NoReplace, // nothing at the name is ever replaced: a name taken fails the commit
};

// Writes a file under its name without ever writing through what the name points to. The
// bytes go to a new file beside the name, created exclusively and given its rights before
// the first byte; commit() renames it over the name in one step. A symbolic link, or anything
// but a plain file, already at the name is refused: never followed (QSaveFile follows it and
// replaces the link's target) and never replaced. So a link planted by another user in a
// shared folder cannot turn a download or a backup into a write on some other file. A file
// given by path is written in whatever folder the path leads to; one given by name in a held
// folder (HeldObject) in that very folder, so that a link planted along the path is not
// followed either. In a held folder the file may also be one that replaces nothing
// (Replacement::NoReplace): the rename never touches what has the name, so nothing there needs
// refusing beforehand, and a name found taken leaves the new file to be committed under
// another name (commitAs()).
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
    // The file `name` inside a held folder, whatever becomes of the folder's path meanwhile
    // (the folder is held open by this object). `name` must be a single name
    // (HeldObject::isSingleName); otherwise, or when the folder is not an open folder, open()
    // fails. With NoReplace and without `access`, the new file gets the rights any new file
    // gets.
    ReplacingFile(const HeldObject &folder, const QString &name,
                  std::optional<FileAccess> access = std::nullopt,
                  Replacement replacement = Replacement::Replace);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // False, with errorString(), when the name is a link or no plain file, or the new file
    // cannot be created.
    bool open();
    // The bytes written, or -1 with errorString().
    qint64 write(const char *data, qint64 size);
    qint64 write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Writes all that the descriptor `source` reads, to its end. False with errorString(), and
    // with readFailed() when it was reading `source` that failed.
    bool writeFrom(int source);
    // Flushes the new file to the disk and closes it (commit() does it when not done before).
    // False (new file removed) after any earlier failure or when it fails.
    bool finishWriting();
    // Flushes the new file to the disk and renames it over the name. False (new file removed)
    // after any earlier failure or when the rename fails; with NoReplace, a name found taken
    // gives false with nameTaken() and keeps the new file for commitAs().
    bool commit();
    // commit() under `name` (one name of the same held folder) instead; fileName() is then
    // the file under that name.
    bool commitAs(const QString &name);
    void cancelWriting();

    const QString &fileName() const { return m_fileName; }
    const QString &errorString() const { return m_error; }
    // The errno of the last failure; 0 for a refusal of our own (a link at the name, a name
    // that is not allowed).
    int systemError() const { return m_systemError; }
    bool readFailed() const { return m_readFailed; }
    bool nameTaken() const { return m_nameTaken; }

    // The whole of `bytes` as the file; false with *error (Italian) when it was not written.
    static bool writeWhole(const QString &fileName, const QByteArray &bytes, QString *error,
                           std::optional<FileAccess> access = std::nullopt);

private:
    void fail(const QString &reason, int systemError = 0);
    void failWith(int systemError);
    void discard();
    bool rename(const QByteArray &name);

    QString m_fileName;
    QString m_folderPath; // the held folder's path, empty for a file given by path
    std::optional<FileAccess> m_access;
    Replacement m_replacement = Replacement::Replace;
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
    int m_systemError = 0;
    bool m_readFailed = false;
    bool m_nameTaken = false;
};

} // namespace platform::files
