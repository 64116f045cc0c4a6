/*
 * Runs an external tool with QProcess and blocks until it ends. The same timeout applies twice,
 * once to starting and once to finishing. Failing to start, running out of time or crashing
 * becomes a FirewallError; a normal exit with any code comes back as a CommandResult for the
 * caller to judge.
 */
#include "platform/firewall/CommandRunner.h"

#include "platform/firewall/FirewallError.h"

#include <QFileInfo>
#include <QProcess>

namespace platform::firewall {

CommandRunner::CommandRunner(QString program, int timeoutMs)
    : m_program(std::move(program)), m_timeoutMs(timeoutMs)
{
}

CommandResult CommandRunner::run(const QStringList &arguments) const
{
    // Only the file name goes into the timeout and crash messages; the start failure names the
    // full path.
    const QString name = QFileInfo(m_program).fileName();
    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments);
    // With standard input on the null device, a tool that asks for confirmation reads end of file
    // instead of waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(m_timeoutMs))
        throw FirewallError(
            FirewallError::Kind::Other,
            QStringLiteral("Impossibile avviare %1: %2").arg(m_program, process.errorString()));
    if (!process.waitForFinished(m_timeoutMs)) {
        // The killed tool gets up to 5 seconds to end before the error is thrown; the message
        // gives the timeout in whole seconds, so 60000 ms reads as 60.
        process.kill();
        process.waitForFinished(5000);
        throw FirewallError(FirewallError::Kind::Other,
                            QStringLiteral("%1 non ha risposto entro %2 secondi.")
                                .arg(name)
                                .arg(m_timeoutMs / 1000));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw FirewallError(FirewallError::Kind::Other,
                            QStringLiteral("%1 si è interrotto in modo anomalo.").arg(name));
    CommandResult result;
    result.exitCode = process.exitCode();
    // Both outputs are trimmed, so callers that compare them exactly (a zone name, the lines of a
    // rule list) see no trailing newline.
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

} // namespace platform::firewall
