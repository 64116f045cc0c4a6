#pragma once

#include "platform/firewall/PortRule.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace setup {

// Whether this computer serves the agency's database, as far as the installation can tell.
struct DatabaseServing {
    bool serverInstalled = false; // a Firebird server program is installed here
    // The host Setup.ini names for the database ("host:path", "host/port:path"); empty when
    // the database is a file opened here by the embedded engine.
    QString databaseHost;
    bool hostIsThisComputer = false;

    // serverPrefixedName: InstallationPaths::databaseOnServer (empty for a file);
    // computerName: this computer's name as getSystemPath(6) gives it.
    static DatabaseServing find(const QString &serverPrefixedName, const QString &computerName);
};

// What the firewall step does: the database server's port is opened to the local subnets
// only on the computer that serves the database, so that a seat on the embedded engine or a
// seat of a server elsewhere opens nothing. `why` is the reason, in Italian, for the line the
// person installing reads.
struct FirewallPlan {
    bool openPort = false;
    QString why;
};
FirewallPlan planFirewall(const DatabaseServing &serving);

// The host of a connection string that names a server, without its "/port"; empty for a
// local path.
QString serverHostOf(const QString &serverPrefixedName);

// True when `host` names this computer: "localhost", a loopback address, this computer's
// host name (with or without its domain) or `computerName`, or an address of one of its
// interfaces. Case-insensitive.
bool namesThisComputer(const QString &host, const QString &computerName);

// True when a Firebird server program (fbguard or firebird, as the server package installs
// them in /usr/sbin) is on the PATH.
bool firebirdServerInstalled();

// The terminal line after the port was opened (or there was no subnet to open it to).
QString portOpenedLine(const QString &firewall,
                       const std::vector<platform::firewall::PortRule> &rules, int port,
                       const QString &why);
// The terminal line when the plan opens nothing.
QString nothingOpenedLine(const FirewallPlan &plan);
// The terminal line when there is no firewall manager to configure.
QString noFirewallLine();

} // namespace setup
