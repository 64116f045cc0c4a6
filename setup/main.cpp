// Allestor <full path of the installed main program>: run at installation (as root), it
// prepares the computer for the main program. See setup/Installation.h.
//
// The environment: ZELK_AGENCY_GROUP (the agency group, else the build's), ZELK_DATA_DIR (the
// data folder, else /var/lib/zelk), and what the package's installation sets: DPKG_ROOT (the
// root of the system being installed, see InstallationSettings::targetRoot),
// ZELK_SETUP_TEMPLATES (the templates' folder) and ZELK_SETUP_UPGRADE=1 (configured before).
#include "BuildSettings.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/SystemPaths.h"
#include "setup/Installation.h"
#include "setup/SetupReporter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Uso: Allestor <percorso completo del programma Zelk>\n");
        return 2;
    }

    setup::InstallationSettings settings;
    settings.agencyGroup = qEnvironmentVariable("ZELK_AGENCY_GROUP");
    if (settings.agencyGroup.isEmpty())
        settings.agencyGroup = QString::fromUtf8(build::agencyGroup);
    settings.databasePort = build::databaseServerPort;
    settings.computerName = desk::common::getSystemPath(6);
    settings.targetRoot = qEnvironmentVariable("DPKG_ROOT");
    if (settings.targetRoot == QLatin1String("/"))
        settings.targetRoot.clear();
    settings.dataFolder = desk::common::installationDataFolder();
    if (qEnvironmentVariableIsEmpty("ZELK_DATA_DIR") && !settings.targetRoot.isEmpty())
        settings.dataFolder = QDir::cleanPath(settings.targetRoot + settings.dataFolder);
    settings.templatesFolder = qEnvironmentVariable("ZELK_SETUP_TEMPLATES");
    settings.upgrade = qEnvironmentVariable("ZELK_SETUP_UPGRADE") == QLatin1String("1");

    const setup::SetupReporter reporter(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("AllestorMessage")));
    return setup::Installation(arguments.at(1), settings, reporter).run();
}
