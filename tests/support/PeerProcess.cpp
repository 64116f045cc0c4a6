#include "tests/support/PeerProcess.h"
#include "tests/support/SupportPaths.h"

#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <stdexcept>

namespace tests {

namespace {
// Generous bounds, so that a loaded machine never fails a test; nothing is measured.
constexpr int kStartBoundMs = 30000;
constexpr int kWaitBoundMs = 20000;
} // namespace

QString PeerProcess::scriptPath(const QString &name)
{
    QString folder = qEnvironmentVariable("ZELK_TEST_PEERS");
    if (folder.isEmpty())
        folder = sourcePath(QStringLiteral("tools/peers"));
    return folder + QLatin1Char('/') + name;
}

PeerProcess::PeerProcess(const QString &script, const QStringList &arguments)
{
    const QString portFile = m_dir.file(QStringLiteral("port"));
    QStringList all{scriptPath(script), QStringLiteral("--port-file"), portFile};
    for (QString argument : arguments)
        all << argument.replace(QStringLiteral("{dir}"), m_dir.path());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromUtf8(kTestPython), all);
    if (!m_process.waitForStarted())
        throw std::runtime_error("the peer does not start: " + script.toStdString());
    const QDeadlineTimer bound(kStartBoundMs);
    while (!bound.hasExpired()) {
        const QByteArray text = readFile(portFile).trimmed();
        if (!text.isEmpty()) {
            m_port = quint16(text.toUInt());
            return;
        }
        if (m_process.state() != QProcess::Running)
            throw std::runtime_error("the peer stopped at start: " + script.toStdString());
        QThread::msleep(20);
    }
    throw std::runtime_error("the peer wrote no port: " + script.toStdString());
}

PeerProcess::~PeerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool waitUntil(const std::function<bool()> &condition)
{
    const QDeadlineTimer bound(kWaitBoundMs);
    while (!condition()) {
        if (bound.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace tests
