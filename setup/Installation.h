#pragma once

#include <QString>

namespace setup {

class SetupReporter;
struct InstallationPaths;

struct InstallationSettings {
    QString agencyGroup;     // the group given the file rights
    int databasePort = 3050; // the database server's port opened to the local subnets
    QString computerName;    // this computer's name, getSystemPath(6)
};

// The set-up program's run, once at installation: creates the data folder, opens the
// database server's port in the firewall when this computer serves the database (see
// FirewallPlan.h), then gives the agency group its rights on the data folder, the program
// folder, the database, the photo folder (created when missing), the updater and the main
// program, and read access to Setup.ini (others none). A failure is reported through the reporter
// and the other steps and paths are still done.
class Installation {
public:
    Installation(QString mainProgramPath, InstallationSettings settings,
                 const SetupReporter &reporter);

    // The exit code: 0 when everything was done, 1 when anything failed.
    int run();

private:
    // The database server's port, opened only where this computer serves the database; the
    // terminal says what was opened or why nothing was. False when the firewall failed.
    bool openDatabasePort(const InstallationPaths &paths) const;

    QString m_mainProgramPath;
    InstallationSettings m_settings;
    const SetupReporter &m_reporter;
};

} // namespace setup
