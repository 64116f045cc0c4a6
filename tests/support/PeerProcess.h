#pragma once

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace tests {

// One fake peer of tools/peers for one test: the script started by Debian's Python with
// "--port-file" (in a private folder) and the given arguments ("{dir}" in them stands for
// that folder), waited for until it wrote its
// port; killed when this goes. Throws std::runtime_error when it cannot be started.
class PeerProcess {
public:
    PeerProcess(const QString &script, const QStringList &arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    quint16 port() const { return m_port; }
    // A file in the peer's private folder.
    QString file(const QString &name) const { return m_dir.file(name); }
    const TempDir &dir() const { return m_dir; }

    // The path of a script of tools/peers.
    static QString scriptPath(const QString &name);

private:
    TempDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace tests
