/*
 * Works out the shared folders from the environment, the executable's location and the configured
 * photo setting. prepareDataFolder tries the installation folder first and falls back to the
 * user's own data folder. It reports through *made whether the chosen folder exists afterwards.
 */
#include "desk/common/ProgramFolders.h"

#include "desk/common/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace desk::common {

namespace {

bool makeFolder(const QString &path)
{
    // mkpath also succeeds when the folder already exists, so isDir confirms that a directory
    // stands at the path.
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString withoutTrailingSlash(QString path)
{
    // A lone "/" is kept: "/data//" becomes "/data", while "/" stays "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString installationDataFolder()
{
    const QString forced = withoutTrailingSlash(qEnvironmentVariable("ZELK_DATA_DIR"));
    return forced.isEmpty() ? QStringLiteral("/var/lib/zelk") : forced;
}

QString prepareDataFolder(bool *made)
{
    const auto result = [made](const QString &path, bool ok) {
        if (made)
            *made = ok;
        return path;
    };
    const QString shared = installationDataFolder();
    // With the variable set there is no fallback, and a folder that cannot be made is still
    // returned, with *made false.
    if (!qEnvironmentVariableIsEmpty("ZELK_DATA_DIR"))
        return result(shared, makeFolder(shared));
    if (makeFolder(shared))
        return result(shared, true);

    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        QStringLiteral("/Zelk");
    return result(own, makeFolder(own));
}

QString photoFolderFor(const QString &databaseName, const QString &configuredPhotoFolder,
                       const QString &dataFolder)
{
    if (!configuredPhotoFolder.isEmpty())
        return withoutTrailingSlash(configuredPhotoFolder);
    const QString photos = QString::fromLatin1(kPhotoFolderName);
    const QFileInfo database(databaseName);
    if (database.isFile())
        return database.absoluteDir().filePath(photos);
    return QDir(dataFolder).filePath(photos);
}

} // namespace desk::common
