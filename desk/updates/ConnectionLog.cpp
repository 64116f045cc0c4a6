/*
 * append updates the status and adds a timestamped line, setStatus changes only the status; each
 * change emits its signal.
 */
#include "desk/updates/ConnectionLog.h"

namespace desk::updates {

void ConnectionLog::append(const QString &text)
{
    setStatus(text);
    const QString entry = line(QTime::currentTime(), text);
    m_lines.append(entry);
    emit lineAppended(entry);
}

void ConnectionLog::setStatus(const QString &text)
{
    m_status = text;
    emit statusChanged(text);
}

QString ConnectionLog::line(const QTime &time, const QString &text)
{
    return time.toString(QStringLiteral("HH.mm.ss")) + QStringLiteral(": ") + text;
}

} // namespace desk::updates
