#pragma once

#include <QString>

#include <stdexcept>

namespace platform::db {

// An error reported by Firebird or by this layer. what() holds the message as UTF-8: for most
// errors Firebird's own text, which the forms append to their Italian messages; for a lock
// conflict an Italian sentence the user can act on (Firebird's "deadlock / update conflicts
// with concurrent update" tells an agency nothing), with Firebird's text kept in
// engineMessage() for the log.
class DbError : public std::runtime_error {
public:
    // Why the engine could not use the database file itself, told from the codes of the
    // status vector (never from its English text), so that the caller can say what to do.
    enum class FileRefusal {
        None,
        // The system refused this user access to the file (EACCES, EPERM).
        AccessDenied,
        // Another engine instance holds the file: the embedded engine opens a database for
        // one process at a time, so another program on this computer has it open.
        InUseByAnotherEngine,
    };

    explicit DbError(const QString &message, long gdsCode = 0, int sqlCode = 0);
    // Firebird's error: gdsCode is the first ISC code of the status vector, objectName the
    // first name the status vector gives (the index or constraint of a unique violation).
    static DbError fromEngine(const QString &engineMessage, long gdsCode, int sqlCode,
                              bool lockConflict, const QString &objectName,
                              FileRefusal fileRefusal = FileRefusal::None);

    QString message() const { return QString::fromUtf8(what()); }
    QString engineMessage() const { return m_engineMessage; }
    // First ISC error code of the status vector (isc_lock_conflict, ...); 0 for our own errors.
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }
    QString objectName() const { return m_objectName; }

    // A write met a row held, or changed since the transaction began, by another seat's
    // transaction (nowait: reported at once).
    bool isLockConflict() const { return m_lockConflict; }
    // A unique index or a primary or unique key refused a value another row has (committed
    // or not); objectName() names the index or the constraint.
    bool isUniqueViolation() const;
    FileRefusal fileRefusal() const { return m_fileRefusal; }

    // The text a lock conflict carries.
    static QString lockConflictMessage();

private:
    long m_gdsCode = 0;
    int m_sqlCode = 0;
    bool m_lockConflict = false;
    FileRefusal m_fileRefusal = FileRefusal::None;
    QString m_engineMessage;
    QString m_objectName;
};

} // namespace platform::db
