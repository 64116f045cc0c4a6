// Allestor <full path of the installed main program>: run once at installation (as root), it
// prepares the computer for the main program. See setup/Installation.h.
#include "BuildSettings.h"
#include "desk/common/SystemPaths.h"
#include "setup/Installation.h"
#include "setup/SetupReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Uso: Allestor <percorso completo del programma Zelk>\n");
        return 2;
    }
    const QString mainProgram = arguments.at(1);
    if (!QFileInfo(mainProgram).isFile()) {
        std::fprintf(stderr, "Allestor: il programma indicato non esiste: %s\n",
                     mainProgram.toLocal8Bit().constData());
        return 2;
    }

    setup::InstallationSettings settings;
    settings.agencyGroup = qEnvironmentVariable("ZELK_AGENCY_GROUP");
    if (settings.agencyGroup.isEmpty())
        settings.agencyGroup = QString::fromUtf8(build::agencyGroup);
    settings.databasePort = build::databaseServerPort;
    settings.computerName = desk::common::getSystemPath(6);

    const setup::SetupReporter reporter(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("AllestorMessage")));
    return setup::Installation(mainProgram, settings, reporter).run();
}
