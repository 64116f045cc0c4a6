#include "tests/platform/exchange/ExchangePeer.h"

#include "BuildSettings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <stdexcept>

namespace tests {

namespace {

// Bounds for waiting on the peer, generous so that a loaded machine never fails a test.
constexpr int kStartBoundMs = 20000;
constexpr int kLifetimeSeconds = 240;

QString peerScript()
{
    QString folder = qEnvironmentVariable("ZELK_TEST_PEERS");
    if (folder.isEmpty())
        folder = sourcePath(QStringLiteral("tools/peers"));
    return folder + QStringLiteral("/exchange_server.py");
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonArray strings(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

} // namespace

ExchangeScript &ExchangeScript::reply(const QString &command, const QStringList &texts)
{
    m_replies.insert(command, strings(texts));
    return *this;
}

ExchangeScript &ExchangeScript::rawReply(const QString &command, const QList<QByteArray> &bytes)
{
    QJsonArray array;
    for (const QByteArray &b : bytes)
        array.append(QString::fromLatin1(b.toHex()));
    m_rawReplies.insert(command, array);
    return *this;
}

ExchangeScript &ExchangeScript::file(const QString &serverName, const QString &path)
{
    m_files.insert(serverName, path);
    return *this;
}

ExchangeScript &ExchangeScript::sendFileReply(const QString &text)
{
    m_sendFileReply = text;
    return *this;
}

ExchangeScript &ExchangeScript::faultAt(int n, const QString &kind, const QJsonObject &more)
{
    QJsonObject fault = more;
    fault.insert(QStringLiteral("at"), n);
    fault.insert(QStringLiteral("kind"), kind);
    m_faults.append(fault);
    return *this;
}

ExchangeScript &ExchangeScript::faultOn(const QString &name, int nth, const QString &kind,
                                        const QJsonObject &more)
{
    QJsonObject fault = more;
    fault.insert(QStringLiteral("on"), name);
    fault.insert(QStringLiteral("nth"), nth);
    fault.insert(QStringLiteral("kind"), kind);
    m_faults.append(fault);
    return *this;
}

QJsonObject ExchangeScript::json() const
{
    QJsonObject script{{QStringLiteral("replies"), m_replies},
                       {QStringLiteral("raw_replies"), m_rawReplies},
                       {QStringLiteral("files"), m_files}};
    QJsonArray faults;
    for (const QJsonObject &fault : m_faults)
        faults.append(fault);
    script.insert(QStringLiteral("faults"), faults);
    if (!m_sendFileReply.isNull())
        script.insert(QStringLiteral("send_file_reply"), m_sendFileReply);
    return script;
}

ExchangePeer::ExchangePeer(const ExchangeScript &script)
{
    const QString scriptFile = m_dir.file(QStringLiteral("script.json"));
    {
        QFile out(scriptFile);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the fake exchange server's script");
        out.write(QJsonDocument(script.json()).toJson());
    }
    const QString portFile = m_dir.file(QStringLiteral("port"));
    const QStringList arguments{peerScript(),
                                QStringLiteral("--port-file"),
                                portFile,
                                QStringLiteral("--script"),
                                scriptFile,
                                QStringLiteral("--record-dir"),
                                m_dir.path(),
                                QStringLiteral("--key"),
                                QString::number(build::scrambleKey),
                                QStringLiteral("--constant-a"),
                                QString::number(build::scrambleA),
                                QStringLiteral("--constant-b"),
                                QString::number(build::scrambleB),
                                QStringLiteral("--lifetime"),
                                QString::number(kLifetimeSeconds)};
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ZELK_TEST_PYTHON), arguments);
    if (!m_process.waitForStarted())
        throw std::runtime_error("the fake exchange server does not start");

    const QDeadlineTimer bound(kStartBoundMs);
    while (!bound.hasExpired()) {
        const QByteArray text = readAll(portFile).trimmed();
        if (!text.isEmpty()) {
            m_port = static_cast<quint16>(text.toUInt());
            return;
        }
        if (m_process.state() != QProcess::Running)
            throw std::runtime_error("the fake exchange server stopped at start");
        QThread::msleep(20);
    }
    throw std::runtime_error("the fake exchange server wrote no port");
}

ExchangePeer::~ExchangePeer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

platform::exchange::ExchangeEndpoint ExchangePeer::endpoint(int timeoutMs) const
{
    return {QStringLiteral("127.0.0.1"), m_port, timeoutMs};
}

QByteArray ExchangePeer::setupIniSection(int timeoutMs) const
{
    return "[Connessione]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(m_port) +
           "\r\nTimeOut=" + QByteArray::number(timeoutMs) + "\r\n";
}

QStringList ExchangePeer::commands() const
{
    QStringList lines =
        QString::fromUtf8(readAll(m_dir.file(QStringLiteral("commands.txt")))).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int ExchangePeer::connections() const
{
    const QJsonObject counts =
        QJsonDocument::fromJson(readAll(m_dir.file(QStringLiteral("counts.json")))).object();
    return counts.value(QStringLiteral("connections")).toInt();
}

int ExchangePeer::commandCount() const
{
    const QJsonObject counts =
        QJsonDocument::fromJson(readAll(m_dir.file(QStringLiteral("counts.json")))).object();
    return counts.value(QStringLiteral("commands")).toInt();
}

QByteArray ExchangePeer::upload(const QString &name) const
{
    return readAll(m_dir.file(QStringLiteral("uploads/") + name));
}

} // namespace tests
