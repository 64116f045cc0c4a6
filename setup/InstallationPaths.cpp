#include "setup/InstallationPaths.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/SetupSettings.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

InstallationPaths InstallationPaths::find(const QString &mainProgramPath, const QString &dataFolder)
{
    InstallationPaths paths;
    const QFileInfo program(mainProgramPath);
    // The main program takes its folder from its own executable, which the system gives
    // with symbolic links resolved; a link elsewhere must not open that other folder.
    const QString canonical = program.canonicalFilePath();
    paths.mainProgram = canonical.isEmpty() ? program.absoluteFilePath() : canonical;
    paths.programFolder = QFileInfo(paths.mainProgram).absolutePath();
    paths.dataFolder = dataFolder;
    paths.updater =
        QDir(paths.programFolder).filePath(QString::fromLatin1(desk::common::kUpdaterFileName));
    paths.setupIni =
        QDir(paths.programFolder).filePath(QString::fromLatin1(desk::common::kSetupIniFileName));

    const auto settings = desk::common::SetupSettings::read(paths.programFolder);
    if (QDir::isAbsolutePath(settings.databaseName))
        paths.database = settings.databaseName;
    else
        paths.databaseOnServer = settings.databaseName;
    paths.photoFolder =
        desk::common::photoFolderFor(settings.databaseName, settings.photoFolder, dataFolder);
    return paths;
}

QStringList InstallationPaths::rightsTargets() const
{
    QStringList targets{dataFolder, programFolder};
    if (!database.isEmpty())
        targets << database;
    targets << photoFolder << updater << mainProgram;
    return targets;
}

} // namespace setup
