#pragma once

#include <QHostAddress>
#include <QString>

#include <vector>

namespace platform::firewall {

struct LocalSubnet {
    QString interfaceName;
    QString subnet; // network address and prefix length, "192.168.1.0/24"
};

// The subnets of this computer's network interfaces that are up, loopback and link-local
// addresses left out, in the system's order of interfaces, each once.
std::vector<LocalSubnet> localSubnets();

// The subnet `address` lies in with the given prefix length, as "network/prefix"; empty for
// an address that is not IPv4 or IPv6 or a prefix outside its range.
QString subnetOf(const QHostAddress &address, int prefixLength);

} // namespace platform::firewall
