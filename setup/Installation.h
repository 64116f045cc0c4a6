#pragma once

#include "platform/files/HeldObject.h"
#include "setup/InstallationPaths.h"

#include <QString>

#include <optional>
#include <vector>

namespace desk::common {
class SetupSettings;
}

namespace setup {

class SetupReporter;
struct RightsFailure;

struct InstallationSettings {
    QString agencyGroup;     // the group given the file rights
    int databasePort = 3050; // the database server's port opened to the local subnets
    QString computerName;    // this computer's name, getSystemPath(6)
    QString dataFolder;      // the data folder, in this computer's terms
    // The root of the system being installed from outside (dpkg's DPKG_ROOT), empty for this
    // computer's own: its accounts are read from its /etc/group, the paths are taken within
    // it, and this computer's firewall, which is not its own, is left alone.
    QString targetRoot;
    // Where the package's Setup.ini and database templates lie, within the target root; when
    // set, a missing Setup.ini and a missing database are first put in place from them.
    QString templatesFolder;
    // The package was configured before (an upgrade or a reconfiguration): a program folder
    // the administrator closed to the group stays closed, with the main program and the
    // updater.
    bool upgrade = false;
};

// The set-up program's run: creates the data folder, puts the package's templates in place
// when asked, opens the database server's port in the firewall when this computer serves the
// database (see FirewallPlan.h), then gives the agency group its rights (see RightsPlan.h).
//
// The trust boundary: the program folder belongs to the agency group, so anything in it,
// Setup.ini included, may have been replaced by a member, while this program runs as root.
// So it acts only on the installation's own paths (RightsPlan.h, by names only, see
// InstallationPaths.h), reaches each one name at a time without following a link
// (platform::files::HeldObject), and touches only a plain file with one name or a folder that
// belongs to the user it runs as; Setup.ini is read only when it is such a file. What it
// refuses is listed in the error it reports; the other steps and paths are still done.
class Installation {
public:
    Installation(QString mainProgramPath, InstallationSettings settings,
                 const SetupReporter &reporter);

    // The exit code: 0 when everything was done, 1 when anything failed or was refused, 2 when
    // the main program's path names no program to set up (nothing was changed then).
    int run();

private:
    // The program folder and the main program in it, held; false (reported) when either is
    // not one to act on.
    bool holdProgramFolder(const InstallationPaths &paths);
    // Setup.ini's values when it may be read (missing: the defaults), else nothing, and the
    // reason in `refused`. m_setupIni holds it when it was read.
    std::optional<desk::common::SetupSettings> readSetupIni(const InstallationPaths &paths,
                                                            std::vector<RightsFailure> &refused);
    // Puts a copy of the template `templateName` beneath `folder` as `name` when nothing has
    // that name; false (reported) when it could not.
    bool placeTemplate(const QString &templateName, const platform::files::HeldObject &folder,
                       const QString &name, const QString &shownPath);
    bool placeDatabase(const InstallationPaths &paths);
    // Says what Setup.ini names outside the installation; false when a missing database
    // there was to be put in place.
    bool reportOutside(const InstallationPaths &paths) const;
    // The database server's port, opened only where this computer serves the database; the
    // terminal says what was opened or why nothing was. False when the firewall failed.
    bool openDatabasePort(const InstallationPaths &paths) const;
    // The agency group's rights; false when anything failed or was refused.
    bool giveRights(const InstallationPaths &paths, std::vector<RightsFailure> refused);
    const platform::files::HeldObject &baseFolder(Base base) const;

    QString m_mainProgramPath;
    InstallationSettings m_settings;
    const SetupReporter &m_reporter;
    platform::files::HeldObject m_programFolder;
    platform::files::HeldObject m_dataFolder;
    platform::files::HeldObject m_setupIni;
};

} // namespace setup
