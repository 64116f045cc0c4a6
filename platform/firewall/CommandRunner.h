#pragma once

#include <QString>
#include <QStringList>

namespace platform::firewall {

struct CommandResult {
    int exitCode = 0;
    QString output;      // standard output, trimmed
    QString errorOutput; // standard error, trimmed

    // The tool's own words for a failure: its error output, else its output.
    QString message() const { return errorOutput.isEmpty() ? output : errorOutput; }
};

// Runs a firewall tool with an argument list (never through a shell) and waits for it.
class CommandRunner {
public:
    // program: the tool's full path; timeoutMs: how long one call may take.
    explicit CommandRunner(QString program, int timeoutMs = 60000);

    const QString &program() const { return m_program; }

    // Throws FirewallError (Other) when the tool cannot be started, crashes or takes too long.
    CommandResult run(const QStringList &arguments) const;

private:
    QString m_program;
    int m_timeoutMs = 60000;
};

} // namespace platform::firewall
