/*
 * Runs the SMTP sink script as a peer process for one test and reads back what it received from
 * files in the peer's store directory. The constructor passes the script its lifetime, the store
 * location and the caller's options, then takes the store's path from the peer. settings() points
 * a client at the peer's port, messages() parses the stored JSON files, and events() and
 * connections() read the event log. No result is cached: every call rereads the files, which is
 * what lets waitForMessages() poll.
 */
#include "tests/platform/net/SmtpSink.h"

#include "tests/support/EventLoop.h"

#include <QDir>
#include <QJsonDocument>

namespace tests {

SmtpSink::SmtpSink(const QStringList &options, int lifetimeSeconds)
    : m_tls(options.contains(QStringLiteral("--starttls")))
{
    QStringList arguments{QStringLiteral("--lifetime"), QString::number(lifetimeSeconds),
                          QStringLiteral("--store"), QStringLiteral("{dir}/store")};
    arguments += options;
    m_peer = std::make_unique<PeerProcess>(QStringLiteral("smtp_sink.py"), arguments);
    m_store = m_peer->file(QStringLiteral("store"));
}

platform::net::SmtpSettings SmtpSink::settings() const
{
    platform::net::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port();
    if (m_tls)
        settings.caFile = m_store + QStringLiteral("/cert.pem");
    settings.connectTimeout = std::chrono::milliseconds(10000);
    settings.exchangeTimeout = std::chrono::milliseconds(20000);
    return settings;
}

QList<QJsonObject> SmtpSink::messages() const
{
    QList<QJsonObject> list;
    const QStringList names =
        QDir(m_store).entryList({QStringLiteral("message-????.json")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        list << QJsonDocument::fromJson(readFile(m_store + QLatin1Char('/') + name)).object();
    return list;
}

bool SmtpSink::waitForMessages(int count) const
{
    // messages() rereads the directory on every evaluation, so the condition sees files written
    // while waiting.
    return waitUntil([&] { return messages().size() >= count; });
}

QStringList SmtpSink::events() const
{
    return QString::fromUtf8(readFile(m_store + QStringLiteral("/events")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int SmtpSink::connections() const
{
    int count = 0;
    for (const QString &event : events())
        if (event.startsWith(QLatin1String("connect ")))
            ++count;
    return count;
}

} // namespace tests
