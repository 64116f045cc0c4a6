/*
 * Runs a scripted SMS gateway peer that writes one JSON record per request into its own directory,
 * and parses those records back. records reads and splits that file; requests, targets and
 * commands each reread it, so every call sees the requests that have arrived so far. value and
 * names are lookups over one request's ordered field pairs.
 */
#include "tests/platform/net/SmsGatewayStub.h"

#include "tests/support/EventLoop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tests {

namespace {

QList<QJsonObject> records(const PeerProcess &peer)
{
    QList<QJsonObject> list;
    const QList<QByteArray> lines = readFile(peer.file(QStringLiteral("requests"))).split('\n');
    for (const QByteArray &line : lines)
        if (!line.trimmed().isEmpty())
            list << QJsonDocument::fromJson(line).object();
    return list;
}

} // namespace

SmsGatewayStub::SmsGatewayStub(const QStringList &replies, int lifetimeSeconds)
{
    QStringList arguments{QStringLiteral("--lifetime"), QString::number(lifetimeSeconds),
                          QStringLiteral("--requests-file"), QStringLiteral("{dir}/requests")};
    arguments += replies;
    m_peer = std::make_unique<PeerProcess>(QStringLiteral("sms_gateway.py"), arguments);
}

QString SmsGatewayStub::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_peer->port());
}

QList<SmsGatewayStub::Fields> SmsGatewayStub::requests() const
{
    QList<Fields> list;
    for (const QJsonObject &record : records(*m_peer)) {
        Fields fields;
        for (const QJsonValue &pair : record.value(QStringLiteral("fields")).toArray())
            fields.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
        list << fields;
    }
    return list;
}

QStringList SmsGatewayStub::targets() const
{
    QStringList list;
    for (const QJsonObject &record : records(*m_peer))
        list << record.value(QStringLiteral("target")).toString();
    return list;
}

QStringList SmsGatewayStub::commands() const
{
    QStringList list;
    for (const Fields &fields : requests())
        list << value(fields, QStringLiteral("CMD"));
    return list;
}

bool SmsGatewayStub::waitForRequests(int count) const
{
    // Rereads and parses the whole file on each poll until at least count records are there.
    return waitUntil([&] { return requests().size() >= count; });
}

QString SmsGatewayStub::value(const Fields &fields, const QString &name)
{
    for (const auto &field : fields)
        if (field.first == name)
            return field.second;
    return {};
}

QStringList SmsGatewayStub::names(const Fields &fields)
{
    QStringList list;
    for (const auto &field : fields)
        list << field.first;
    return list;
}

} // namespace tests
