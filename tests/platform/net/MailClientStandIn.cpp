/*
 * Puts a recording mail-client script first on PATH and points it, through ZELK_XDG_EMAIL_LOG, at
 * a log file in its own temporary directory; calls() parses that log back. holdCalls sets
 * ZELK_XDG_EMAIL_HOLD to a release file's path, and release() creates that file. The destructor
 * releases first, then restores the saved PATH and clears both variables.
 */
#include "tests/platform/net/MailClientStandIn.h"

#include "tests/support/EventLoop.h"
#include "tests/support/PeerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tests {

MailClientStandIn::MailClientStandIn() : m_oldPath(qgetenv("PATH"))
{
    // The saved PATH is kept behind the new entry with ':' as separator, so the entry from
    // scriptPath is searched first.
    qputenv("PATH",
            PeerProcess::scriptPath(QStringLiteral("mail-client")).toUtf8() + ':' + m_oldPath);
    qputenv("ZELK_XDG_EMAIL_LOG", m_dir.file(QStringLiteral("calls")).toUtf8());
}

MailClientStandIn::~MailClientStandIn()
{
    // Releasing before the variables are cleared keeps a held call from waiting on a file that
    // nothing creates any more.
    release();
    qputenv("PATH", m_oldPath);
    qunsetenv("ZELK_XDG_EMAIL_LOG");
    qunsetenv("ZELK_XDG_EMAIL_HOLD");
}

void MailClientStandIn::holdCalls()
{
    qputenv("ZELK_XDG_EMAIL_HOLD", m_dir.file(QStringLiteral("release")).toUtf8());
}

void MailClientStandIn::release()
{
    QFile release(m_dir.file(QStringLiteral("release")));
    // Creating the empty file is the signal; an existing file is left alone, so calling release()
    // more than once does no harm.
    if (!release.exists())
        release.open(QIODevice::WriteOnly);
}

QList<QStringList> MailClientStandIn::calls() const
{
    QList<QStringList> list;
    // Each non-blank line is a JSON array of one call's arguments; a line that does not parse as
    // an array gives an empty argument list rather than being skipped.
    for (const QByteArray &line : readFile(m_dir.file(QStringLiteral("calls"))).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList arguments;
        for (const QJsonValue &v : QJsonDocument::fromJson(line).array())
            arguments << v.toString();
        list << arguments;
    }
    return list;
}

bool MailClientStandIn::waitForCalls(int count) const
{
    return waitUntil([&] { return calls().size() >= count; });
}

} // namespace tests
