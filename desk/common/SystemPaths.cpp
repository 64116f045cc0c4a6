/*
 * Answers the numbered system-path queries and provides a per-user private temporary folder with
 * exclusive temporary files in it. getSystemPath maps each index to a helper. withSeparator and
 * standardFolder give folders that end in "/", or an empty text when the system gives none;
 * userName and hostName give names. createTempFile relies on privateTempFolder, which creates and
 * checks the folder on every call. The temporary-file helpers throw SystemPathError, with an
 * Italian message built from the system's errno text; getSystemPath catches it for index 8.
 */
#include "SystemPaths.h"

#include "desk/common/VersionInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace desk::common {

namespace {

QString withSeparator(const QString &folder)
{
    // An empty folder stays empty, so a missing folder never turns into "/".
    if (folder.isEmpty())
        return QString();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::error_code(error, std::generic_category()).message())
        .trimmed();
}

QString userName()
{
    // getpwuid_r needs a caller buffer to hold the entry's strings. If the lookup fails or the
    // entry has no name, the USER variable is used, and then LOGNAME.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? qEnvironmentVariable("LOGNAME") : name;
}

QString hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.left(name.indexOf(QLatin1Char('.'))); // left(-1) is the whole name
}

QString standardFolder(QStandardPaths::StandardLocation location, const QString &sub = {})
{
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        return QString();
    return withSeparator(sub.isEmpty() ? base : base + QLatin1Char('/') + sub);
}

[[noreturn]] void refuseFolder(const QString &folder, const QString &reason)
{
    throw SystemPathError(
        QStringLiteral("Impossibile usare la cartella temporanea «%1»: %2.").arg(folder, reason));
}

} // namespace

SystemPathError::SystemPathError(const QString &message) : std::runtime_error(message.toStdString())
{
}

QString privateTempFolder()
{
    // The folder name carries the effective uid: for uid 1000 it is /tmp/zelk-1000.
    const QString folder = QDir::tempPath() + QStringLiteral("/zelk-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0) {
        // The umask may have taken bits away; the check below wants exactly 0700.
        if (::chmod(path.constData(), 0700) != 0)
            refuseFolder(folder, systemMessage(errno));
    } else if (errno != EEXIST) {
        // EEXIST falls through: an entry that is already there is accepted only if the checks
        // below pass.
        refuseFolder(folder, systemMessage(errno));
    }
    struct stat info {};
    // lstat does not follow symbolic links, so a link standing under this name fails the folder
    // test and is never followed.
    if (::lstat(path.constData(), &info) != 0)
        refuseFolder(folder, systemMessage(errno));
    if (!S_ISDIR(info.st_mode))
        refuseFolder(folder, QStringLiteral("non è una cartella"));
    if (info.st_uid != geteuid())
        refuseFolder(folder, QStringLiteral("appartiene a un altro utente"));
    // The mask 07777 also keeps the set-id and sticky bits, so any extra bit refuses the folder.
    if ((info.st_mode & 07777) != 0700)
        refuseFolder(folder, QStringLiteral("è accessibile ad altri utenti"));
    return folder + QLatin1Char('/');
}

QString createTempFile(const QString &suffix)
{
    if (suffix.contains(QLatin1Char('/')))
        throw SystemPathError(
            QStringLiteral("Estensione di file temporaneo non valida: «%1».").arg(suffix));
    const QString folder = privateTempFolder();
    const QByteArray suffixBytes = QFile::encodeName(suffix);
    QByteArray name = QFile::encodeName(folder) + "~XXXXXX" + suffixBytes;
    // mkstemps replaces the six X placed just before the suffix, whose length it is given, and
    // creates the file exclusively; for example, suffix ".tmp" gives /tmp/zelk-1000/~ plus six
    // characters plus ".tmp".
    const int fd = ::mkstemps(name.data(), int(suffixBytes.size()));
    if (fd < 0) {
        throw SystemPathError(QStringLiteral("Impossibile creare un file temporaneo in «%1»: %2.")
                                  .arg(folder, systemMessage(errno)));
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    // errno is saved before close, which may overwrite it, so the message reports the fchmod
    // failure.
    const int error = errno;
    ::close(fd);
    // The file already exists at this point, so it is removed before throwing and no path reaches
    // the caller.
    if (!ok) {
        ::unlink(name.constData());
        throw SystemPathError(QStringLiteral("Impossibile creare un file temporaneo in «%1»: %2.")
                                  .arg(folder, systemMessage(error)));
    }
    return QFile::decodeName(name);
}

QString getSystemPath(int index)
{
    // Only index 7 reads this saved value; the helpers for the other indexes may change errno.
    const int lastError = errno; // before anything below can change it
    switch (index) {
    case 0:
        return withSeparator(QDir::tempPath());
    case 1:
        return QStringLiteral("/usr/lib/");
    case 2:
        return QStringLiteral("/usr/");
    case 3:
        return userName().toUpper();
    case 4:
        return standardFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("autostart"));
    case 6:
        return hostName().toUpper();
    case 7:
        return systemMessage(lastError);
    case 8:
        // Catching here keeps getSystemPath from throwing; a failure shows up as an empty text.
        try {
            return createTempFile();
        } catch (const SystemPathError &) {
            return QString();
        }
    case 9:
        return standardFolder(QStandardPaths::GenericDataLocation);
    case 10:
    case 13:
        return standardFolder(QStandardPaths::DesktopLocation);
    case 11:
        return standardFolder(QStandardPaths::ApplicationsLocation);
    case 12:
        return getVersionString(QString(), QStringLiteral("FileVersion"));
    case 14:
        return standardFolder(QStandardPaths::DocumentsLocation);
    default: // 5 and anything out of range
        return QString();
    }
}

} // namespace desk::common
