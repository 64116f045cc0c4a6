#pragma once

#include "tests/support/PeerProcess.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

namespace tests {

// The fake SMS gateway (tools/peers/sms_gateway.py) for one test, with its scripted replies
// ("2=body:01 250", "body:01 0", "stall:5" ...; see the script).
class SmsGatewayStub {
public:
    using Fields = QList<QPair<QString, QString>>;

    explicit SmsGatewayStub(const QStringList &replies, int lifetimeSeconds = 240);

    // "http://127.0.0.1:<port>"
    QString baseAddress() const;
    // Each request's form fields in the order they came.
    QList<Fields> requests() const;
    QStringList targets() const;
    // The CMD value of each request.
    QStringList commands() const;
    bool waitForRequests(int count) const;

    static QString value(const Fields &fields, const QString &name);
    static QStringList names(const Fields &fields);

private:
    std::unique_ptr<PeerProcess> m_peer;
};

} // namespace tests
