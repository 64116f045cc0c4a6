#pragma once

#include "platform/firewall/CommandRunner.h"
#include "platform/firewall/FirewallManager.h"

#include <QHash>

namespace platform::firewall {

// firewalld through firewall-cmd. A port is opened with a rich rule for the subnet, in the
// zone of the interface the subnet is on (the default zone when the interface has none), in
// both the permanent and the running configuration.
class Firewalld : public FirewallManager {
public:
    explicit Firewalld(CommandRunner runner);

    QString name() const override { return QStringLiteral("firewalld"); }
    void checkRunning() override;
    bool openPort(const PortRule &rule) override;

    // The rich rule text for `rule`, as firewall-cmd takes it.
    static QString richRule(const PortRule &rule);

private:
    QStringList zoneArguments(const QString &interfaceName);
    // Queries one configuration (permanent or running) and adds the rule when it is missing.
    bool ensure(const QStringList &configuration, const QString &rule);

    CommandRunner m_runner;
    QHash<QString, QString> m_zones; // interface -> zone ("" for the default zone)
};

} // namespace platform::firewall
