// zelk-makedb: builds the database the installation ships, and the Setup.ini beside it.
//
//   zelk-makedb --database DIR/Zelk.fdb --setup-ini DIR/Setup.ini --password-file FILE
//               [--user NAME] SCRIPT...
//
// The scripts (UTF-8) run in the order given. The password is read from a file, so that it
// never shows in a command line or in the build log; the tool never prints it. Exit status:
// 0 done, 1 the build failed (nothing was replaced), 2 wrong arguments, 128 + the signal when
// SIGTERM, SIGINT or SIGHUP stopped it (nothing was replaced either; a second signal ends it
// at once).

#include "DatabaseBuilder.h"
#include "SetupIni.h"

#include "BuildSettings.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/DbError.h"
#include "platform/db/StopSignals.h"
#include "platform/text/Cp1252.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextStream>

#include <exception>
#include <stdexcept>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw std::runtime_error(path.toStdString() + " is not UTF-8 text");
    return text;
}

// The file's content without the one line end an editor or CMake may have added.
QString readPassword(const QString &path)
{
    QString text = readUtf8File(path);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

QString firstLine(const QString &statement)
{
    const QString trimmed = statement.trimmed();
    const qsizetype end = trimmed.indexOf(QLatin1Char('\n'));
    return end < 0 ? trimmed : trimmed.left(end).trimmed() + QStringLiteral(" ...");
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the shipped Zelk database and its Setup.ini from SQL scripts."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Database file to build."),
                                            QStringLiteral("path"));
    const QCommandLineOption setupIniOption(
        QStringLiteral("setup-ini"), QStringLiteral("Setup.ini to write."), QStringLiteral("path"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password-file"),
        QStringLiteral("File holding the installation's database password."),
        QStringLiteral("path"));
    const QCommandLineOption userOption(
        QStringLiteral("user"), QStringLiteral("Database user (default: the build's)."),
        QStringLiteral("name"), QString::fromUtf8(build::databaseUser));
    parser.addOptions({databaseOption, setupIniOption, passwordOption, userOption});
    parser.addPositionalArgument(QStringLiteral("scripts"),
                                 QStringLiteral("SQL scripts, run in this order."),
                                 QStringLiteral("SCRIPT..."));
    parser.process(arguments);

    const QStringList scriptPaths = parser.positionalArguments();
    if (!parser.isSet(databaseOption) || !parser.isSet(setupIniOption) ||
        !parser.isSet(passwordOption) || scriptPaths.isEmpty()) {
        err() << "zelk-makedb: --database, --setup-ini, --password-file and at least one "
                 "script are needed\n";
        return 2;
    }

    const QString databasePath = parser.value(databaseOption);
    const QString user = parser.value(userOption);
    const QString password = readPassword(parser.value(passwordOption));
    QList<tools::makedb::ScriptFile> scripts;
    for (const QString &path : scriptPaths)
        scripts.append({QFileInfo(path).fileName(), readUtf8File(path)});

    QList<tools::makedb::ScriptError> errors;
    try {
        errors = tools::makedb::DatabaseBuilder::build(databasePath, user, password, scripts,
                                                       &platform::db::StopSignals::received);
    } catch (const tools::makedb::BuildStopped &) {
        const int signalNumber = platform::db::StopSignals::receivedSignal();
        err() << "zelk-makedb: stopped by signal " << signalNumber << "; " << databasePath
              << " not built\n";
        return 128 + signalNumber;
    }
    if (!errors.isEmpty()) {
        for (const tools::makedb::ScriptError &e : errors)
            err() << e.script << ':' << e.line << ": " << e.error << "\n    "
                  << firstLine(e.statement) << '\n';
        err() << "zelk-makedb: " << databasePath << " not built\n";
        return 1;
    }

    tools::makedb::SetupIniValues ini;
    // The program resolves a relative database name against its own folder, where the
    // database lies beside Setup.ini.
    ini.connectionString = QFileInfo(databasePath).fileName();
    ini.user = user;
    ini.storedPassword = desk::common::toStoredPassword(password);
    ini.exchangeHost = QString::fromUtf8(build::exchangeHost);
    ini.supportEmail = QString::fromUtf8(build::supportEmail);
    tools::makedb::writeSetupIni(parser.value(setupIniOption), ini);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // First of all: the database engine would otherwise take these signals and shut the
    // attachment under the running scripts.
    platform::db::StopSignals::install();
    QCoreApplication app(argc, argv);
    platform::db::StopSignals::instance();
    // The engine's lock files in a folder of this run: the database being built is nobody
    // else's until it is moved into place, and the shared lock folder may belong to the
    // system's Firebird service.
    QTemporaryDir lockFolder(QDir::tempPath() + QStringLiteral("/zelk-makedb-lock-XXXXXX"));
    if (lockFolder.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()));
    try {
        return run(app.arguments());
    } catch (const platform::db::DbError &e) {
        err() << "zelk-makedb: " << e.message() << '\n';
    } catch (const platform::text::EncodingError &e) {
        err() << "zelk-makedb: " << e.message() << '\n';
    } catch (const std::exception &e) {
        err() << "zelk-makedb: " << QString::fromUtf8(e.what()) << '\n';
    }
    return 1;
}
