#pragma once

#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tests {

// The fake map service (tools/peers/map_service.py) for one test: started on a free port of
// 127.0.0.1 with its replies in order (see the script's own description), stopped when this
// goes. Throws std::runtime_error when it cannot be started.
class MapServicePeer {
public:
    explicit MapServicePeer(const QStringList &replies);
    ~MapServicePeer();
    MapServicePeer(const MapServicePeer &) = delete;
    MapServicePeer &operator=(const MapServicePeer &) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>": the base address the classes under test are given.
    QString baseAddress() const;

    // The request lines received so far, as their bytes came ("GET /maps?... HTTP/1.1").
    QList<QByteArray> requestLines() const;
    // Their targets alone ("/maps?...").
    QList<QByteArray> requestTargets() const;
    // Waits until `count` requests have arrived; false when they did not within a generous
    // bound (the caller fails the test then; nothing is measured).
    bool waitForRequests(int count) const;

private:
    TempDir m_dir;
    std::unique_ptr<PeerProcess> m_process;
};

// A port of 127.0.0.1 that refuses connections while this lives: bound, so nobody else gets
// it, but not listening.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort &) = delete;
    ClosedPort &operator=(const ClosedPort &) = delete;

    quint16 port() const { return m_port; }
    QString baseAddress() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace tests
