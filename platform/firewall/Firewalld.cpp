/*
 * Opens ports in firewalld by running firewall-cmd. openPort first resolves the zone of the rule's
 * interface, caching it per interface in m_zones for the object's life, and builds the rich rule
 * text. Then, for the permanent and then the running configuration, it queries the rule and adds
 * it only when the query answers no.
 */
#include "platform/firewall/Firewalld.h"

#include "platform/firewall/FirewallError.h"

namespace platform::firewall {

namespace {

// firewall-cmd's exit codes for a query.
constexpr int kQueryYes = 0;
// A query exit code other than these two is taken as a failed query, not as an answer.
constexpr int kQueryNo = 1;

} // namespace

Firewalld::Firewalld(CommandRunner runner) : m_runner(std::move(runner)) {}

QString Firewalld::richRule(const PortRule &rule)
{
    return QStringLiteral("rule family=\"%1\" source address=\"%2\" port port=\"%3\" "
                          "protocol=\"tcp\" accept")
        .arg(rule.isIpv6() ? QStringLiteral("ipv6") : QStringLiteral("ipv4"), rule.subnet)
        .arg(rule.port);
}

void Firewalld::checkRunning()
{
    const CommandResult state = m_runner.run({QStringLiteral("--state")});
    if (state.exitCode != 0)
        throw FirewallError(FirewallError::Kind::NotRunning, state.message());
}

QStringList Firewalld::zoneArguments(const QString &interfaceName)
{
    // No interface means no --zone argument, so firewall-cmd acts on its default zone.
    if (interfaceName.isEmpty())
        return {};
    auto known = m_zones.constFind(interfaceName);
    if (known == m_zones.constEnd()) {
        // The answer is cached even when empty, so an interface without a zone, or one whose
        // lookup failed, is asked about only once.
        const CommandResult zone =
            m_runner.run({QStringLiteral("--get-zone-of-interface=") + interfaceName});
        // An interface bound to no zone is served by the default zone.
        known = m_zones.insert(interfaceName, zone.exitCode == 0 ? zone.output : QString());
    }
    if (known->isEmpty())
        return {};
    return {QStringLiteral("--zone=") + *known};
}

bool Firewalld::ensure(const QStringList &configuration, const QString &rule)
{
    const CommandResult query =
        m_runner.run(configuration + QStringList{QStringLiteral("--query-rich-rule=") + rule});
    if (query.exitCode == kQueryYes)
        return false;
    // Any code other than 0 and 1 means firewall-cmd could not answer, so nothing is added.
    if (query.exitCode != kQueryNo)
        throw FirewallError(FirewallError::Kind::Other, query.message());
    const CommandResult added =
        m_runner.run(configuration + QStringList{QStringLiteral("--add-rich-rule=") + rule});
    if (added.exitCode != 0)
        throw FirewallError(FirewallError::Kind::AdditionFailed, added.message());
    return true;
}

bool Firewalld::openPort(const PortRule &rule)
{
    const QStringList zone = zoneArguments(rule.interfaceName);
    const QString text = richRule(rule);
    // The permanent configuration is handled first; if its addition throws, the running one is
    // left untouched. Each part is queried separately, so a rule present in only one gets added
    // only to the other.
    const bool permanent = ensure(QStringList{QStringLiteral("--permanent")} + zone, text);
    const bool running = ensure(zone, text);
    return permanent || running;
}

} // namespace platform::firewall
