/*
 * Runs the firewall step through a FirewallManager and builds its port rules. runFirewallStep
 * first asks the manager whether its service runs, then opens each rule in turn. A FirewallError
 * in either phase becomes one Italian message from the helpers above it, and the phase decides
 * which kind gets its own message. databasePortRules makes one rule per local subnet for a single
 * port.
 */
#include "setup/FirewallStep.h"

#include "desk/common/ProgramFiles.h"
#include "platform/firewall/FirewallError.h"
#include "platform/firewall/FirewallManager.h"
#include "platform/firewall/LocalSubnets.h"

namespace setup {

namespace {

using platform::firewall::FirewallError;

// The three messages of the step; the firewall's name stands where the Windows program named
// its own firewall.
QString notRunning(const QString &firewall)
{
    return QStringLiteral("Impossibile configurare %1 in quanto il Servizio non è attivo")
        .arg(firewall);
}

QString additionRefused(const QString &firewall, const QString &error)
{
    // %1 is the program's file name, %2 the firewall's name and %3 the error's own message, set
    // apart by two carriage returns.
    return QStringLiteral("Impossibile autorizzare %1 in %2 a causa della seguente "
                          "eccezione:\r\r%3")
        .arg(QString::fromLatin1(desk::common::kProgramFileName), firewall, error);
}

QString otherFailure(const QString &firewall, const QString &error)
{
    return QStringLiteral("Impossibile registrare le autorizzazioni in %1 a causa della "
                          "seguente eccezione:\r\r%2")
        .arg(firewall, error);
}

} // namespace

std::optional<QString> runFirewallStep(platform::firewall::FirewallManager *manager,
                                       const std::vector<platform::firewall::PortRule> &rules)
{
    if (!manager)
        return std::nullopt;
    const QString name = manager->name();
    try {
        // The service is checked before any rule, so a stopped firewall gives the not-running
        // message and no addition is tried.
        manager->checkRunning();
    } catch (const FirewallError &error) {
        // Kinds are matched per phase: an AdditionFailed error here, or a NotRunning error while
        // adding, falls to the general message.
        if (error.kind() == FirewallError::Kind::NotRunning)
            return notRunning(name);
        return otherFailure(name, error.message());
    }
    try {
        // The first rule that throws ends the loop, so later rules are not tried; an empty list
        // only checks the service.
        for (const auto &rule : rules)
            manager->openPort(rule);
    } catch (const FirewallError &error) {
        if (error.kind() == FirewallError::Kind::AdditionFailed)
            return additionRefused(name, error.message());
        return otherFailure(name, error.message());
    }
    return std::nullopt;
}

std::vector<platform::firewall::PortRule> databasePortRules(int port)
{
    std::vector<platform::firewall::PortRule> rules;
    // A computer with no local subnets gives an empty list, for which runFirewallStep opens
    // nothing.
    for (const auto &subnet : platform::firewall::localSubnets())
        rules.push_back({subnet.subnet, subnet.interfaceName, port});
    return rules;
}

} // namespace setup
