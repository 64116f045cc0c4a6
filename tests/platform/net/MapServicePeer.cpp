#include "tests/platform/net/MapServicePeer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tests {

namespace {

// Bounds for waiting on the peer, generous so that a loaded machine never fails a test.
constexpr int kStartBoundMs = 20000;
constexpr int kRequestBoundMs = 20000;
constexpr int kLifetimeSeconds = 240;

QString peerScript()
{
    QString folder = qEnvironmentVariable("ZELK_TEST_PEERS");
    if (folder.isEmpty())
        folder = sourcePath(QStringLiteral("tools/peers"));
    return folder + QStringLiteral("/map_service.py");
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

MapServicePeer::MapServicePeer(const QStringList &replies)
{
    const QString portFile = m_dir.file(QStringLiteral("port"));
    QStringList arguments{peerScript(),
                          QStringLiteral("--port-file"),
                          portFile,
                          QStringLiteral("--requests-file"),
                          m_dir.file(QStringLiteral("requests")),
                          QStringLiteral("--lifetime"),
                          QString::number(kLifetimeSeconds)};
    arguments += replies;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ZELK_TEST_PYTHON), arguments);
    if (!m_process.waitForStarted())
        throw std::runtime_error("the fake map service does not start");

    const QDeadlineTimer bound(kStartBoundMs);
    while (!bound.hasExpired()) {
        const QByteArray text = readAll(portFile).trimmed();
        if (!text.isEmpty()) {
            m_port = static_cast<quint16>(text.toUInt());
            return;
        }
        if (m_process.state() != QProcess::Running)
            throw std::runtime_error("the fake map service stopped at start");
        QThread::msleep(20);
    }
    throw std::runtime_error("the fake map service wrote no port");
}

MapServicePeer::~MapServicePeer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString MapServicePeer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

QList<QByteArray> MapServicePeer::requestLines() const
{
    QList<QByteArray> lines = readAll(m_dir.file(QStringLiteral("requests"))).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> MapServicePeer::requestTargets() const
{
    QList<QByteArray> targets;
    for (const QByteArray &line : requestLines()) {
        const QList<QByteArray> parts = line.split(' ');
        targets.append(parts.size() == 3 ? parts[1] : line);
    }
    return targets;
}

bool MapServicePeer::waitForRequests(int count) const
{
    const QDeadlineTimer bound(kRequestBoundMs);
    while (requestLines().size() < count) {
        if (bound.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

ClosedPort::ClosedPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot reserve a port on 127.0.0.1");
    m_port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

QString ClosedPort::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

} // namespace tests
