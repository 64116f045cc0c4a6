#include "tests/support/PeerProcess.h"

#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QThread>

#include <stdexcept>

namespace tests {

namespace {

// Generous, so that a loaded machine never fails a test.
constexpr int kStartBoundMs = 20000;

} // namespace

PeerProcess::PeerProcess(const QString &scriptName, QStringList arguments, const QString &portFile)
{
    QString folder = qEnvironmentVariable("ZELK_TEST_PEERS");
    if (folder.isEmpty())
        folder = sourcePath(QStringLiteral("tools/peers"));
    const std::string name = scriptName.toStdString();
    arguments.prepend(portFile);
    arguments.prepend(QStringLiteral("--port-file"));
    arguments.prepend(folder + QLatin1Char('/') + scriptName);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ZELK_TEST_PYTHON), arguments);
    if (!m_process.waitForStarted())
        throw std::runtime_error("the fake peer " + name + " does not start");

    const QDeadlineTimer bound(kStartBoundMs);
    while (!bound.hasExpired()) {
        const QByteArray text = readFile(portFile).trimmed();
        if (!text.isEmpty()) {
            m_port = static_cast<quint16>(text.toUInt());
            return;
        }
        if (m_process.state() != QProcess::Running)
            throw std::runtime_error("the fake peer " + name + " stopped at start");
        QThread::msleep(20);
    }
    throw std::runtime_error("the fake peer " + name + " wrote no port");
}

PeerProcess::~PeerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace tests
