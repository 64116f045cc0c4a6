/*
 * Wraps a scripted HTTP peer process that writes each request line to a file in its own temporary
 * directory, and a socket helper that holds a loopback port without listening. MapServicePeer
 * passes the requests-file path, a lifetime and the replies to the process, and rereads that file
 * each time it is asked, so waiting is polling. ClosedPort binds to port 0 and reads back the port
 * the system picked.
 */
#include "tests/platform/net/MapServicePeer.h"

#include "tests/support/EventLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tests {

namespace {

// Bound for waiting on the peer, generous so that a loaded machine never fails a test.
constexpr int kRequestBoundMs = 20000;
// Passed to the script as --lifetime, in seconds.
constexpr int kLifetimeSeconds = 240;

} // namespace

MapServicePeer::MapServicePeer(const QStringList &replies)
{
    QStringList arguments{QStringLiteral("--requests-file"), m_dir.file(QStringLiteral("requests")),
                          QStringLiteral("--lifetime"), QString::number(kLifetimeSeconds)};
    // The replies follow the options, in the order the caller gave them.
    arguments += replies;
    m_process = std::make_unique<PeerProcess>(QStringLiteral("map_service.py"), arguments);
}

MapServicePeer::~MapServicePeer() = default;

quint16 MapServicePeer::port() const
{
    return m_process->port();
}

QString MapServicePeer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

QList<QByteArray> MapServicePeer::requestLines() const
{
    QList<QByteArray> lines = readFile(m_dir.file(QStringLiteral("requests"))).split('\n');
    // A file ending in a newline splits into a trailing empty element, dropped here; an empty file
    // splits into one empty element and so gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> MapServicePeer::requestTargets() const
{
    QList<QByteArray> targets;
    for (const QByteArray &line : requestLines()) {
        const QList<QByteArray> parts = line.split(' ');
        // A line of exactly three space-separated parts, e.g. "GET /maps?x=1 HTTP/1.1", gives its
        // middle part "/maps?x=1"; any other line is kept whole.
        targets.append(parts.size() == 3 ? parts[1] : line);
    }
    return targets;
}

bool MapServicePeer::waitForRequests(int count) const
{
    return waitUntil([&] { return requestLines().size() >= count; }, kRequestBoundMs);
}

ClosedPort::ClosedPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets bind choose a free port; getsockname then reports which one. Because listen is
    // never called, connections to it are refused.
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
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

} // namespace tests
