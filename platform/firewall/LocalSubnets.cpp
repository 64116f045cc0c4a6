/*
 * Lists the networks this computer is directly on. localSubnets walks Qt's interfaces, skipping
 * those that are down or loopback and loopback or link-local addresses. subnetOf reduces each
 * remaining address to its network, and each (interface, subnet) pair is kept once.
 */
#include "platform/firewall/LocalSubnets.h"

#include <QNetworkInterface>

#include <algorithm>

namespace platform::firewall {

QString subnetOf(const QHostAddress &address, int prefixLength)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        if (prefixLength < 0 || prefixLength > 32)
            return QString();
        const quint32 mask = prefixLength == 0 ? 0u : ~quint32(0) << (32 - prefixLength);
        return QHostAddress(address.toIPv4Address() & mask).toString() + QLatin1Char('/') +
               QString::number(prefixLength);
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        if (prefixLength < 0 || prefixLength > 128)
            return QString();
        Q_IPV6ADDR bytes = address.toIPv6Address();
        for (int i = 0; i < 16; ++i) {
            // Bits kept in byte i: with prefix 60, bytes 0 to 6 keep 8, byte 7 keeps 4, the rest
            // 0. The low byte of 0xFF00 >> bits is the mask: 8 gives 0xFF, 4 gives 0xF0, 0 gives
            // 0x00.
            const int bits = std::clamp(prefixLength - i * 8, 0, 8);
            bytes[i] &= static_cast<quint8>(0xFF00 >> bits);
        }
        return QHostAddress(bytes).toString() + QLatin1Char('/') + QString::number(prefixLength);
    }
    return QString();
}

std::vector<LocalSubnet> localSubnets()
{
    std::vector<LocalSubnet> result;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.isLoopback() || ip.isLinkLocal())
                continue;
            // Addresses that subnetOf cannot turn into a subnet (a prefix out of range, a non-IP
            // protocol) are left out.
            const QString subnet = subnetOf(ip, entry.prefixLength());
            if (subnet.isEmpty())
                continue;
            // Duplicates are matched on both subnet and interface, so one subnet reached through
            // two interfaces is listed once for each.
            const bool known = std::any_of(result.begin(), result.end(), [&](const auto &s) {
                return s.subnet == subnet && s.interfaceName == interface.name();
            });
            if (!known)
                result.push_back({interface.name(), subnet});
        }
    }
    return result;
}

} // namespace platform::firewall
