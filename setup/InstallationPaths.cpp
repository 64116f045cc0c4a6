/*
 * Derives the installation's paths from names alone. find builds the fixed paths from the main
 * program's path and the target root; takeSettings then maps Setup.ini's database and photo folder
 * onto them. It uses placeBeneath to keep only what lies under the program or data folder. The
 * local within always cleans, so paths compare by their cleaned names.
 */
#include "setup/InstallationPaths.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/SetupSettings.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

namespace {

QString within(const QString &root, const QString &path)
{
    return root.isEmpty() ? QDir::cleanPath(path) : QDir::cleanPath(root + QLatin1Char('/') + path);
}

} // namespace

std::optional<PlacedPath> placeBeneath(const QString &path, const QString &programFolder,
                                       const QString &dataFolder)
{
    const QString clean = QDir::cleanPath(path);
    for (const auto &[base, folder] :
         {std::pair{Base::ProgramFolder, programFolder}, std::pair{Base::DataFolder, dataFolder}}) {
        // Empty folders are skipped, since cleanPath("") plus "/" would match every absolute path.
        // The program folder is tried first. Example: "/opt/p/../p/db/x.fdb" with "/opt/p" gives
        // relative "db/x.fdb"; "/opt/p" itself lacks the trailing "/" and never matches.
        const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
        if (!folder.isEmpty() && clean.startsWith(prefix) && clean.size() > prefix.size())
            return PlacedPath{clean, base, clean.mid(prefix.size())};
    }
    return std::nullopt;
}

InstallationPaths InstallationPaths::find(const QString &mainProgram, const QString &targetRoot,
                                          const QString &dataFolder)
{
    InstallationPaths paths;
    paths.targetRoot = targetRoot;
    // absoluteFilePath resolves a relative path against the current folder without following
    // links. Example: "/opt/p/Main" with root "/mnt" gives programFolderInTarget "/opt/p",
    // mainProgram "/mnt/opt/p/Main" and programFolder "/mnt/opt/p".
    const QString inTarget = QDir::cleanPath(QFileInfo(mainProgram).absoluteFilePath());
    paths.programFolderInTarget = QFileInfo(inTarget).path();
    paths.mainProgram = within(targetRoot, inTarget);
    paths.programFolder = QFileInfo(paths.mainProgram).path();
    paths.dataFolder = QDir::cleanPath(dataFolder);
    const QDir folder(paths.programFolder);
    paths.updater = folder.filePath(QString::fromLatin1(desk::common::kUpdaterFileName));
    paths.setupIni = folder.filePath(QString::fromLatin1(desk::common::kSetupIniFileName));
    return paths;
}

void InstallationPaths::takeSettings(const desk::common::SetupSettings &settings)
{
    databaseOnServer.clear();
    database.reset();
    photoFolder.reset();
    outside.clear();

    QString databaseFile;
    // A name that is not absolute goes to databaseOnServer and leaves databaseFile empty for
    // photoFolderFor.
    if (QDir::isAbsolutePath(settings.databaseName)) {
        databaseFile = within(targetRoot, settings.databaseName);
        database = placeBeneath(databaseFile, programFolder, dataFolder);
        if (!database)
            outside.push_back({true, databaseFile});
    } else {
        databaseOnServer = settings.databaseName;
    }
    const QString configured =
        settings.photoFolder.isEmpty() ? QString() : within(targetRoot, settings.photoFolder);
    const QString photos = desk::common::photoFolderFor(databaseFile, configured, dataFolder);
    // The photo folder is judged like the database; one lying elsewhere is recorded cleaned.
    photoFolder = placeBeneath(photos, programFolder, dataFolder);
    if (!photoFolder)
        outside.push_back({false, QDir::cleanPath(photos)});
}

QString InstallationPaths::mainProgramName() const
{
    return QFileInfo(mainProgram).fileName();
}

} // namespace setup
