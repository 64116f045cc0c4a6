/*
 * Chooses the firewall manager by looking for its command-line tool on the PATH.
 */
#include "platform/firewall/FirewallManager.h"

#include "platform/firewall/Firewalld.h"
#include "platform/firewall/Ufw.h"

#include <QStandardPaths>

namespace platform::firewall {

std::unique_ptr<FirewallManager> findFirewallManager()
{
    // firewall-cmd is tried first, so firewalld wins when both tools are installed; only the
    // tool's presence is checked here, and checkRunning tests the service.
    const QString firewallCmd = QStandardPaths::findExecutable(QStringLiteral("firewall-cmd"));
    if (!firewallCmd.isEmpty())
        return std::make_unique<Firewalld>(CommandRunner(firewallCmd));
    const QString ufw = QStandardPaths::findExecutable(QStringLiteral("ufw"));
    if (!ufw.isEmpty())
        return std::make_unique<Ufw>(CommandRunner(ufw));
    return nullptr;
}

} // namespace platform::firewall
