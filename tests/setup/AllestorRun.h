#pragma once

#include "tests/platform/firewall/FakeFirewall.h"
#include "tests/support/TempDir.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tests {

// An installed program folder with a blank in its name ("Programma Zelk") holding the main
// program, the updater and the database, a data folder of its own (ZELK_DATA_DIR), the
// stand-in firewall, and the built Allestor run on it with "users" as the agency group.
class AllestorRun {
public:
    explicit AllestorRun(FakeFirewall::Tools tools = FakeFirewall::Tools::Firewalld);

    struct Result {
        int exitCode = -1;
        QString errorOutput;
        QString output;
    };
    // Runs Allestor with the main program's path (or `arguments` when given) and waits.
    Result run(const QStringList &arguments = {}) const;

    QString programFolder() const { return m_programFolder; }
    QString mainProgram() const;
    QString dataFolder() const { return m_dir.file(QStringLiteral("dati")); }
    QString file(const QString &relative) const { return m_dir.file(relative); }
    // The paths that get the rights with the default Setup.ini, in their order.
    QStringList rightsTargets() const;

    void setAgencyGroup(const QString &group) { m_group = group; }
    // Whether a Firebird server program is found on Allestor's PATH (a stand-in; yes unless
    // told otherwise).
    void setFirebirdServerInstalled(bool installed) { m_serverInstalled = installed; }
    void writeSetupIni(const QByteArray &bytes) const;
    // A variable of Allestor's environment (ZELK_SETUP_UPGRADE, ...).
    void setEnvironment(const QString &name, const QString &value) { m_environment[name] = value; }
    // Lets every local user reach the program folder and the data folder, as an installed
    // /opt/zelk and /var/lib/zelk are reached (the scratch folder is its owner's alone).
    void openScratchToOthers() const;
    FakeFirewall &firewall() { return m_firewall; }

private:
    TempDir m_dir;
    QString m_programFolder;
    QString m_group = QStringLiteral("users");
    QString m_serverFolder;
    bool m_serverInstalled = true;
    QHash<QString, QString> m_environment;
    FakeFirewall m_firewall;
};

} // namespace tests
