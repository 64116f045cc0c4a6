#pragma once

#include "platform/firewall/PortRule.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::firewall {
class FirewallManager;
}

namespace setup {

// The firewall step of the installation, on a computer that serves the database (the
// installation decides, FirewallPlan.h): the database server's port opened to each local
// subnet, so that the other seats reach the database. The main program needs no
// authorisation of its own: it only connects out, which neither firewalld nor ufw blocks.
//
// Returns the one message to show when the step could not be done (the service is not
// running, an addition was refused, any other failure), or nothing when it went through.
// Every addition is preceded by its query, so a second run changes nothing. A computer
// without a supported firewall manager (manager nullptr) has nothing to configure.
std::optional<QString> runFirewallStep(platform::firewall::FirewallManager *manager,
                                       const std::vector<platform::firewall::PortRule> &rules);

// The rules for `port` on every local subnet of this computer.
std::vector<platform::firewall::PortRule> databasePortRules(int port);

} // namespace setup
