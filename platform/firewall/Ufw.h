#pragma once

#include "platform/firewall/CommandRunner.h"
#include "platform/firewall/FirewallManager.h"

namespace platform::firewall {

// ufw. A port is opened with an "allow from <subnet> to any port <port> proto tcp" rule. ufw
// keeps its rules also while it is disabled and applies them when enabled, so it is always
// taken as running.
class Ufw : public FirewallManager {
public:
    explicit Ufw(CommandRunner runner);

    QString name() const override { return QStringLiteral("ufw"); }
    void checkRunning() override {}
    bool openPort(const PortRule &rule) override;

    // The rule's words after "ufw", as "ufw show added" lists them.
    static QStringList ruleArguments(const PortRule &rule);

private:
    CommandRunner m_runner;
};

} // namespace platform::firewall
