/*
 * Builds DbError values: the plain constructor keeps one message as both what() and
 * engineMessage(), while fromEngine puts the Italian lock-conflict sentence in what() when
 * lockConflict is set and still keeps Firebird's text in engineMessage() for the log.
 */
#include "DbError.h"

#include <ibase.h>

namespace platform::db {

DbError::DbError(const QString &message, long gdsCode, int sqlCode)
    : std::runtime_error(message.toStdString()), m_gdsCode(gdsCode), m_sqlCode(sqlCode),
      m_engineMessage(message)
{
}

DbError DbError::fromEngine(const QString &engineMessage, long gdsCode, int sqlCode,
                            bool lockConflict, const QString &objectName, FileRefusal fileRefusal)
{
    DbError error(lockConflict ? lockConflictMessage() : engineMessage, gdsCode, sqlCode);
    error.m_lockConflict = lockConflict;
    error.m_fileRefusal = fileRefusal;
    error.m_engineMessage = engineMessage;
    error.m_objectName = objectName;
    return error;
}

bool DbError::isUniqueViolation() const
{
    // Only the first ISC code of the status vector is checked, against both codes Firebird uses
    // for a duplicate value.
    return m_gdsCode == isc_no_dup || m_gdsCode == isc_unique_key_violation;
}

QString DbError::lockConflictMessage()
{
    return QStringLiteral("Il record è in uso da un'altra postazione, che lo sta modificando "
                          "o lo ha appena modificato. Riprovare fra qualche istante.");
}

} // namespace platform::db
