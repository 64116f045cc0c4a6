/*
 * Starts one fake peer script under the test Python, with a private temporary folder, and waits
 * until the script writes its port to a file there. The destructor kills the script if it is still
 * running.
 */
#include "tests/support/PeerProcess.h"
#include "tests/support/SupportPaths.h"

#include "tests/support/EventLoop.h"

#include <stdexcept>

namespace tests {

namespace {
// A generous bound, so that a loaded machine never fails a test; nothing is measured.
constexpr int kStartBoundMs = 30000;
} // namespace

QString PeerProcess::scriptPath(const QString &name)
{
    // When the environment variable is set, it overrides the source tree's tools/peers folder.
    QString folder = qEnvironmentVariable("ZELK_TEST_PEERS");
    if (folder.isEmpty())
        folder = sourcePath(QStringLiteral("tools/peers"));
    return folder + QLatin1Char('/') + name;
}

PeerProcess::PeerProcess(const QString &script, const QStringList &arguments)
{
    const QString portFile = m_dir.file(QStringLiteral("port"));
    QStringList all{scriptPath(script), QStringLiteral("--port-file"), portFile};
    // Each argument is copied, so replace() leaves the caller's list alone: "{dir}/x" becomes the
    // private folder's path plus "/x".
    for (QString argument : arguments)
        all << argument.replace(QStringLiteral("{dir}"), m_dir.path());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromUtf8(kTestPython), all);
    if (!m_process.waitForStarted())
        throw std::runtime_error("the peer does not start: " + script.toStdString());
    QByteArray text;
    const bool ended = waitUntil(
        [&] {
            text = readFile(portFile).trimmed();
            return !text.isEmpty() || m_process.state() != QProcess::Running;
        },
        kStartBoundMs);
    // A written port wins even if the process has ended since; toUInt() gives 0 for text that is
    // not a number.
    if (!text.isEmpty()) {
        m_port = quint16(text.toUInt());
        return;
    }
    // With no port text, a met condition can only mean the process left Running; otherwise the 30
    // second bound passed.
    if (ended)
        throw std::runtime_error("the peer stopped at start: " + script.toStdString());
    throw std::runtime_error("the peer wrote no port: " + script.toStdString());
}

PeerProcess::~PeerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace tests
