#include "desk/common/EngineLockFolder.h"

#include "desk/common/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace desk::common {

QString chooseEngineLockFolder()
{
    const QString chosen = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!chosen.isEmpty())
        return chosen;
    // Inside the user's own 0700 folder, so no one else can plant lock files for the engine.
    const QString folder = privateTempFolder() + QStringLiteral("firebird");
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw SystemPathError(
            QStringLiteral("Impossibile creare la cartella «%1» del motore del database.")
                .arg(folder));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}

} // namespace desk::common
