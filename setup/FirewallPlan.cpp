/*
 * Decides whether this computer serves the database and builds the Italian terminal lines of the
 * firewall step. DatabaseServing::find gathers three facts: a server program on the PATH, the host
 * in the connection string, and whether that host is this computer. planFirewall turns these facts
 * into a yes or no with its reason, and the line builders quote that reason.
 */
#include "setup/FirewallPlan.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

namespace setup {

QString serverHostOf(const QString &serverPrefixedName)
{
    const qsizetype colon = serverPrefixedName.indexOf(QLatin1Char(':'));
    // A colon at position 0, or no colon at all, means no host, so a plain path gives an empty
    // string. Example: "dbhost/3050:/data/x.fdb" keeps dbhost/3050, then dbhost.
    if (colon <= 0)
        return QString();
    QString host = serverPrefixedName.left(colon);
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host.truncate(slash);
    return host.trimmed();
}

bool namesThisComputer(const QString &host, const QString &computerName)
{
    if (host.isEmpty())
        return false;
    const QHostAddress address(host);
    // A string that parses as an address is matched only against loopback and the interfaces'
    // addresses, never against names.
    if (!address.isNull()) {
        if (address.isLoopback())
            return true;
        const QList<QHostAddress> own = QNetworkInterface::allAddresses();
        return std::any_of(own.begin(), own.end(),
                           [&address](const QHostAddress &a) { return a.isEqual(address); });
    }
    const QString hostName = QSysInfo::machineHostName();
    // Example: with host name pc1.office.lan, the host PC1.other.lan matches through its first
    // label, pc1. Empty names are skipped, so an empty computerName matches nothing.
    const QStringList names{QStringLiteral("localhost"), hostName,
                            hostName.section(QLatin1Char('.'), 0, 0), computerName};
    const QString wanted = host.section(QLatin1Char('.'), 0, 0);
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        return !name.isEmpty() && (name.compare(host, Qt::CaseInsensitive) == 0 ||
                                   name.compare(wanted, Qt::CaseInsensitive) == 0);
    });
}

bool firebirdServerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("fbguard")).isEmpty() ||
           !QStandardPaths::findExecutable(QStringLiteral("firebird")).isEmpty();
}

DatabaseServing DatabaseServing::find(const QString &serverPrefixedName,
                                      const QString &computerName)
{
    DatabaseServing serving;
    serving.serverInstalled = firebirdServerInstalled();
    serving.databaseHost = serverHostOf(serverPrefixedName);
    serving.hostIsThisComputer = namesThisComputer(serving.databaseHost, computerName);
    return serving;
}

FirewallPlan planFirewall(const DatabaseServing &serving)
{
    // An installed server decides first: the port opens even when the connection string names
    // another host or no host.
    if (serving.serverInstalled)
        return {true, QStringLiteral("su questo computer è installato un server Firebird")};
    if (serving.hostIsThisComputer)
        return {true, QStringLiteral("Setup.ini indica questo computer (%1) come server del "
                                     "database")
                          .arg(serving.databaseHost)};
    // An empty host means the connection string has no server prefix, so the database file is
    // opened by the embedded engine.
    const QString where =
        serving.databaseHost.isEmpty()
            ? QStringLiteral("il database è un file aperto da Zelk stesso (motore incorporato)")
            : QStringLiteral("Setup.ini indica il database sul computer «%1»")
                  .arg(serving.databaseHost);
    return {false, QStringLiteral("questo computer non serve il database: nessun server "
                                  "Firebird è installato qui e %1")
                       .arg(where)};
}

QString portOpenedLine(const QString &firewall,
                       const std::vector<platform::firewall::PortRule> &rules, int port,
                       const QString &why)
{
    // An empty rule list gets its own line: there was no active local network to open the port to.
    if (rules.empty())
        return QStringLiteral("firewall (%1): nessuna porta aperta, perché questo computer non "
                              "ha reti locali attive.")
            .arg(firewall);
    QStringList subnets;
    // Each rule is listed as subnet (interface), and the rules are joined with commas.
    for (const auto &rule : rules)
        subnets << QStringLiteral("%1 (%2)").arg(rule.subnet, rule.interfaceName);
    return QStringLiteral("firewall (%1): la porta TCP %2 del server del database è aperta alle "
                          "reti locali %3, perché %4.")
        .arg(firewall)
        .arg(port)
        .arg(subnets.join(QStringLiteral(", ")), why);
}

QString nothingOpenedLine(const FirewallPlan &plan)
{
    return QStringLiteral("firewall: nessuna porta aperta, perché %1.").arg(plan.why);
}

QString noFirewallLine()
{
    return QStringLiteral("firewall: né firewalld né ufw sono presenti, nessuna porta da "
                          "aprire.");
}

} // namespace setup
