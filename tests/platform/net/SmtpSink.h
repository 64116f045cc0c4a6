#pragma once

#include "tests/support/PeerProcess.h"

#include "platform/net/SmtpSettings.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>

namespace tests {

// The SMTP sink (tools/peers/smtp_sink.py) for one test. Options as the script's own
// ("--fail-data", "3" ...); its messages and events read back from its store.
class SmtpSink {
public:
    explicit SmtpSink(const QStringList &options = {}, int lifetimeSeconds = 240);

    quint16 port() const { return m_peer->port(); }
    // Settings that reach the sink (with its certificate as the one trusted, when it offers
    // STARTTLS), without a login.
    platform::net::SmtpSettings settings() const;

    // The messages stored so far, in order of arrival (see the script for the fields).
    QList<QJsonObject> messages() const;
    bool waitForMessages(int count) const;
    QStringList events() const;
    // How many connections the sink saw.
    int connections() const;

private:
    std::unique_ptr<PeerProcess> m_peer;
    QString m_store;
    bool m_tls = false;
};

} // namespace tests
