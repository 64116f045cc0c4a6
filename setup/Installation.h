#pragma once

#include <QString>

namespace setup {

class SetupReporter;

struct InstallationSettings {
    QString agencyGroup;     // the group given the file rights
    int databasePort = 3050; // the database server's port opened to the local subnets
    QString computerName;    // this computer's name, getSystemPath(6)
};

// The set-up program's run, once at installation: creates the data folder, opens the
// database server's port in the firewall, then gives the agency group its rights on the data
// folder, the program folder, the database, the photo folder (created when missing), the
// updater and the main program. A failure is reported through the reporter and the other
// steps and paths are still done.
class Installation {
public:
    Installation(QString mainProgramPath, InstallationSettings settings,
                 const SetupReporter &reporter);

    // The exit code: 0 when everything was done, 1 when anything failed.
    int run();

private:
    QString m_mainProgramPath;
    InstallationSettings m_settings;
    const SetupReporter &m_reporter;
};

} // namespace setup
