/*
 * Opens ports with ufw. openPort lists the added rules with "ufw show added" and compares each
 * line word by word with "ufw" followed by the rule's arguments. It runs the addition only when no
 * line matches; a failing listing throws before anything is added.
 */
#include "platform/firewall/Ufw.h"

#include "platform/firewall/FirewallError.h"

#include <QRegularExpression>

namespace platform::firewall {

Ufw::Ufw(CommandRunner runner) : m_runner(std::move(runner)) {}

QStringList Ufw::ruleArguments(const PortRule &rule)
{
    return {QStringLiteral("allow"),    QStringLiteral("from"),  rule.subnet,
            QStringLiteral("to"),       QStringLiteral("any"),   QStringLiteral("port"),
            QString::number(rule.port), QStringLiteral("proto"), QStringLiteral("tcp")};
}

bool Ufw::openPort(const PortRule &rule)
{
    const CommandResult added = m_runner.run({QStringLiteral("show"), QStringLiteral("added")});
    if (added.exitCode != 0)
        throw FirewallError(FirewallError::Kind::Other, added.message());
    const QStringList wanted = QStringList{QStringLiteral("ufw")} + ruleArguments(rule);
    // Splitting on runs of whitespace makes spacing irrelevant, but the words and their order must
    // match exactly: a rule written another way counts as absent.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = added.output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().split(blanks, Qt::SkipEmptyParts) == wanted)
            return false;
    }
    // The addition uses the same words the comparison looks for, so a later call finds this rule
    // and only lists.
    const CommandResult result = m_runner.run(ruleArguments(rule));
    if (result.exitCode != 0)
        throw FirewallError(FirewallError::Kind::AdditionFailed, result.message());
    return true;
}

} // namespace platform::firewall
