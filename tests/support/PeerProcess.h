#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tests {

// A fake peer of tools/peers for one test, run by Debian's python3: started with
// `arguments` and "--port-file <portFile>", it listens on a port of 127.0.0.1 that it
// chooses and writes to that file; the constructor returns once it has. Killed when this
// goes (the peers also stop by themselves after their lifetime). Throws std::runtime_error
// when the peer does not start.
class PeerProcess {
public:
    PeerProcess(const QString &scriptName, QStringList arguments, const QString &portFile);
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace tests
