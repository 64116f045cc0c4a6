#pragma once

#include <QString>

namespace platform::firewall {

// An incoming TCP port opened to one subnet ("192.168.1.0/24", "fd00::/64") that reaches this
// computer through `interfaceName`.
struct PortRule {
    QString subnet;
    QString interfaceName;
    int port = 0;

    bool isIpv6() const { return subnet.contains(QLatin1Char(':')); }
};

} // namespace platform::firewall
