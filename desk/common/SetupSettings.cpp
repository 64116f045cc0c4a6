/*
 * Turns the set-up file into a SetupSettings value. read only builds the path of the set-up file
 * in the program folder and hands it to readFile. readFile loads the file through IniFile, takes
 * each key with its fallback and fills the fields in turn. Relative database and photo names are
 * made absolute against the program folder. A port or time-out out of range falls back to its
 * fixed value, so callers get usable numbers without checking them.
 */
#include "desk/common/SetupSettings.h"

#include "BuildSettings.h"
#include "desk/common/ProgramFiles.h"
#include "platform/text/IniFile.h"

#include <QDir>

namespace desk::common {

namespace {

// "host:path" and "host/port:path" name a database on a server; anything else is a file.
QString resolveDatabaseName(const QString &name, const QString &programFolder)
{
    const QDir folder(programFolder);
    if (name.isEmpty())
        return folder.filePath(QString::fromLatin1(kDatabaseFileName));
    // A colon marks a server name such as "server:/data/x.fdb", so that name passes unchanged, as
    // an absolute path does; a name like "data/x.fdb" becomes the program folder's data/x.fdb,
    // cleaned of "." and ".." parts.
    if (name.contains(QLatin1Char(':')) || QDir::isAbsolutePath(name))
        return name;
    return QDir::cleanPath(folder.filePath(name));
}

} // namespace

SetupSettings SetupSettings::read(const QString &programFolder)
{
    return readFile(QDir(programFolder).filePath(QString::fromLatin1(kSetupIniFileName)),
                    programFolder);
}

SetupSettings SetupSettings::readFile(const QString &iniFile, const QString &programFolder)
{
    using platform::text::IniFile;
    // An empty name skips loading, and every key is then read from a default-constructed IniFile,
    // so each field takes its fallback.
    const IniFile ini = iniFile.isEmpty() ? IniFile() : IniFile::load(iniFile);
    const QString db = QStringLiteral("DB");
    const QString connection = QStringLiteral("Connessione");

    SetupSettings s;
    s.readError = ini.readError();
    s.databaseName =
        resolveDatabaseName(ini.text(db, QStringLiteral("StringaDiConnessione")), programFolder);
    s.databaseUser = ini.text(db, QStringLiteral("NomeUtente"), QStringLiteral("sysdba"));
    s.storedDatabasePassword = ini.text(db, QStringLiteral("Password"));
    s.photoFolder = ini.text(QStringLiteral("Percorsi"), QStringLiteral("Percorso Foto"));
    if (!s.photoFolder.isEmpty() && QDir::isRelativePath(s.photoFolder))
        s.photoFolder = QDir::cleanPath(QDir(programFolder).filePath(s.photoFolder));
    s.exchangeHost =
        ini.text(connection, QStringLiteral("Host"), QString::fromUtf8(build::exchangeHost));
    s.exchangePort = ini.integer(connection, QStringLiteral("Port"), 10110);
    // A port of 0 or 70000 both give 10110; below, a time-out of 0 or less gives 300000.
    if (s.exchangePort < 1 || s.exchangePort > 65535)
        s.exchangePort = 10110;
    s.exchangeTimeoutMs = ini.integer(connection, QStringLiteral("TimeOut"), 300000);
    if (s.exchangeTimeoutMs < 1)
        s.exchangeTimeoutMs = 300000;
    s.supportEmail = ini.text(connection, QStringLiteral("Email Assistenza"),
                              QString::fromUtf8(build::supportEmail));
    s.smsGatewayAddress = ini.text(connection, QStringLiteral("Gateway SMS"),
                                   QString::fromUtf8(build::smsGatewayUrl));
    return s;
}

} // namespace desk::common
