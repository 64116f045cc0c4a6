#pragma once

#include "platform/firewall/PortRule.h"

#include <QString>

#include <memory>

namespace platform::firewall {

// The system's firewall manager, over its command-line tool. Every call blocks until the
// tool has answered; errors come as FirewallError.
class FirewallManager {
public:
    virtual ~FirewallManager() = default;

    // "firewalld" or "ufw", for messages.
    virtual QString name() const = 0;

    // Throws FirewallError (NotRunning) when the manager's service does not answer, so that
    // nothing can be configured; (Other) when the tool fails otherwise.
    virtual void checkRunning() = 0;

    // Opens the rule's port, unless it is open already: each addition is preceded by the
    // query for it, so a second call with the same rule only queries. Returns true when
    // something was added. Throws FirewallError: AdditionFailed when an addition is refused,
    // Other when a query fails.
    virtual bool openPort(const PortRule &rule) = 0;
};

// The manager whose tool is found on the PATH: firewalld (firewall-cmd) first, else ufw;
// nullptr when there is neither.
std::unique_ptr<FirewallManager> findFirewallManager();

} // namespace platform::firewall
