#pragma once

#include <QString>

#include <stdexcept>

namespace platform::db {

// An error reported by Firebird or by this layer. what() holds the message as UTF-8:
// Firebird's own text, which the forms append to their Italian messages.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, long gdsCode = 0, int sqlCode = 0);

    QString message() const { return QString::fromUtf8(what()); }
    // First ISC error code of the status vector (isc_lock_conflict, ...); 0 for our own errors.
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }

    // A write met a row held by another open transaction (nowait: reported at once).
    bool isLockConflict() const;

private:
    long m_gdsCode = 0;
    int m_sqlCode = 0;
};

} // namespace platform::db
