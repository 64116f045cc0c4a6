/*
 * Answers version-information queries with the build's version text, but only for "FileVersion" of
 * the running executable.
 */
#include "VersionInfo.h"

#include "BuildSettings.h"

#include <QFileInfo>

namespace desk::common {

namespace {

bool isRunningProgram(const QString &fileName)
{
    if (fileName.isEmpty())
        return true;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // canonicalFilePath resolves links and gives an empty text for a missing file, so a missing
    // path never equals the running program's.
    return !self.isEmpty() && QFileInfo(fileName).canonicalFilePath() == self;
}

} // namespace

QString getVersionString(const QString &fileName, const QString &valueName)
{
    if (valueName.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) != 0 ||
        !isRunningProgram(fileName)) {
        return QString();
    }
    return QString::fromUtf8(build::versionText);
}

} // namespace desk::common
