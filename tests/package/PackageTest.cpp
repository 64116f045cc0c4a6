#include "desk/common/ProgramFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "tests/package/PackageRoot.h"
#include "tests/platform/filesecurity/AclTool.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <grp.h>
#include <unistd.h>

using tests::packageFile;
using tests::PackageRoot;
using tests::readFile;
using tests::runProgram;
using tests::writeFile;

namespace {

const QList<int> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};
const QString kDatabaseTemplate = QStringLiteral("/usr/lib/zelk/templates/Zelk.fdb");
const QString kSetupIniTemplate = QStringLiteral("/usr/lib/zelk/templates/Setup.ini");

// dpkg-deb's listing: the path (without "./") of every entry with its mode and owner text.
struct Entry {
    QString mode;
    QString owner;
    QString linkTarget;
};
QHash<QString, Entry> packageContents()
{
    const auto run = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), packageFile()});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    QHash<QString, Entry> entries;
    static const QRegularExpression line(
        QStringLiteral(R"(^(\S+)\s+(\S+)\s+\d+\s+\S+\s+\S+\s+\./(.*?)(?: -> (.*))?$)"));
    for (const QString &text : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = line.match(text);
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        if (!match.captured(3).isEmpty() && !match.captured(3).endsWith(QLatin1Char('/')))
            entries.insert(match.captured(3),
                           {match.captured(1), match.captured(2), match.captured(4)});
    }
    return entries;
}

QString controlField(const QString &field)
{
    const auto run =
        runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), packageFile(), field});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    return run.output.trimmed();
}

TEST(Package, HoldsTheProgramsTheTemplatesTheDesktopEntryTheIconsAndTheLauncherOnly)
{
    const auto entries = packageContents();

    QSet<QString> expected{QStringLiteral("opt/zelk/Zelk"),
                           QStringLiteral("opt/zelk/Update"),
                           QStringLiteral("usr/lib/zelk/Allestor"),
                           QStringLiteral("usr/lib/zelk/AllestorMessage"),
                           QStringLiteral("usr/lib/zelk/templates/Zelk.fdb"),
                           QStringLiteral("usr/lib/zelk/templates/Setup.ini"),
                           QStringLiteral("usr/bin/zelk"),
                           QStringLiteral("usr/share/applications/zelk.desktop"),
                           QStringLiteral("usr/share/doc/zelk/copyright"),
                           QStringLiteral("usr/share/doc/zelk/changelog.gz"),
                           QStringLiteral("usr/share/man/man1/zelk.1.gz"),
                           QStringLiteral("usr/share/lintian/overrides/zelk")};
    for (const int size : kIconSizes)
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/zelk.png").arg(size);
    // Never the live Setup.ini or database: an upgrade would overwrite the agency's own.
    EXPECT_EQ(QSet<QString>(entries.keyBegin(), entries.keyEnd()), expected);

    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        EXPECT_EQ(entry->owner, QStringLiteral("root/root")) << entry.key().toStdString();
    for (const char *program : {"opt/zelk/Zelk", "opt/zelk/Update", "usr/lib/zelk/Allestor",
                                "usr/lib/zelk/AllestorMessage"})
        EXPECT_EQ(entries.value(QLatin1String(program)).mode, QStringLiteral("-rwxr-xr-x"))
            << program;
    EXPECT_EQ(entries.value(QStringLiteral("usr/lib/zelk/templates/Setup.ini")).mode,
              QStringLiteral("-rw-------"));
    EXPECT_EQ(entries.value(QStringLiteral("usr/bin/zelk")).linkTarget,
              QStringLiteral("/opt/zelk/Zelk"));

    EXPECT_EQ(controlField(QStringLiteral("Package")), QStringLiteral("zelk"));
    EXPECT_EQ(controlField(QStringLiteral("Version")), QStringLiteral(ZELK_TEST_PACKAGE_VERSION));
    EXPECT_EQ(QFileInfo(packageFile()).fileName(),
              QStringLiteral("zelk_%1_%2.deb")
                  .arg(QStringLiteral(ZELK_TEST_PACKAGE_VERSION),
                       controlField(QStringLiteral("Architecture"))));
    const QString depends = controlField(QStringLiteral("Depends"));
    // From the binaries (shlibdeps) and what the programs load at run time.
    for (const char *package : {"libqt6widgets6", "libfbclient2", "libacl1",
                                "firebird3.0-server-core", "qt6-translations-l10n",
                                "libqt6webenginecore6-bin", "libqt6webengine6-data", "xdg-utils"}) {
        EXPECT_TRUE(depends.contains(QRegularExpression(
            QStringLiteral("(^|, )%1( |,|$)").arg(QRegularExpression::escape(package)))))
            << package << " not in " << depends.toStdString();
    }
}

// True when the agency group, or every user, may write `path` (its mode bits or an ACL entry).
bool groupMayWrite(const QString &path, const QString &groupEntry)
{
    for (const QString &entry : tests::getfacl(path, true)) {
        const QString permissions = entry.section(QLatin1Char(':'), -1);
        const bool forTheGroup = entry.startsWith(groupEntry + QLatin1Char(':')) ||
                                 entry.startsWith(QLatin1String("other::"));
        if (forTheGroup && permissions.contains(QLatin1Char('w')))
            return true;
    }
    return false;
}

// Regression: Allestor, AllestorMessage and the templates lay in /opt/zelk, the agency group's
// folder, and postinst ran them as root at every upgrade: a member could replace them.
TEST(Package, WhatRootRunsOrReadsLiesWhereTheGroupCannotWrite)
{
    PackageRoot root;
    ASSERT_EQ(root.install().exitCode, 0);
    const QString group = root.groupEntry();
    ASSERT_FALSE(group.isEmpty());
    ASSERT_TRUE(groupMayWrite(root.programFolder(), group)) << "the group's own folder";

    // Everything but what the seats run and replace lies outside the program folder.
    const auto entries = packageContents();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const QString &file = entry.key();
        if (file == QLatin1String("opt/zelk/Zelk") || file == QLatin1String("opt/zelk/Update"))
            continue;
        if (!entry->linkTarget.isEmpty())
            continue; // the launcher, a link the seats start
        SCOPED_TRACE(file.toStdString());
        for (QString path = root.path(QLatin1Char('/') + file); path != root.path(QString());
             path = QFileInfo(path).path())
            EXPECT_FALSE(groupMayWrite(path, group)) << path.toStdString();
    }
}

TEST(Package, MaintainerScriptsAreThePostinstAndPostrmAndBothAreValidShell)
{
    tests::TempDir control;
    const auto run = runProgram(QStringLiteral("dpkg-deb"),
                                {QStringLiteral("-e"), packageFile(), control.path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    QStringList scripts = QDir(control.path()).entryList(QDir::Files);
    scripts.removeOne(QStringLiteral("control"));
    scripts.removeOne(QStringLiteral("md5sums"));
    scripts.sort();
    EXPECT_EQ(scripts, (QStringList{QStringLiteral("postinst"), QStringLiteral("postrm")}));
    for (const QString &script : scripts) {
        const QString file = control.file(script);
        const auto mode =
            QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        EXPECT_EQ(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)
            << script.toStdString();
        EXPECT_EQ(runProgram(QStringLiteral("sh"), {QStringLiteral("-n"), file}).exitCode, 0);
    }
    // The build's agency group, unless the environment names another.
    EXPECT_TRUE(readFile(control.file(QStringLiteral("postinst")))
                    .contains("${ZELK_AGENCY_GROUP:-" ZELK_TEST_AGENCY_GROUP "}"));
}

TEST(Package, DesktopEntryIsValidAndTheIconIsTheHouseInEverySize)
{
    PackageRoot root;
    root.extract();
    const QString entry = root.path(QStringLiteral("/usr/share/applications/zelk.desktop"));
    const auto validation = runProgram(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_TRUE(validation.output.trimmed().isEmpty()) << validation.output.toStdString();
    const QString text = QString::fromUtf8(readFile(entry));
    for (const char *line :
         {"Name=Zelk Immobiliare\n", "Exec=zelk\n", "Icon=zelk\n", "Categories=Office;\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    for (const int size : kIconSizes) {
        const QImage icon(
            root.path(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/zelk.png").arg(size)));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "a transparent corner";
        // The roof's orange at the top centre, below the ridge.
        const QColor roof = icon.pixelColor(size / 2, size * 14 / 48);
        EXPECT_EQ(roof, QColor(238, 135, 0)) << size << " " << roof.name().toStdString();
    }
}

TEST(Package, LintianFindsNoErrorOrWarningThatIsNotOverriddenWithItsReason)
{
    const auto run = runProgram(QStringLiteral("lintian"),
                                {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                 QStringLiteral("--display-info"), packageFile()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errorOutput.toStdString();
    for (const QString &line : run.output.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(line.startsWith(QLatin1String("E:"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1String("W:"))) << line.toStdString();
    }
    // An override that no longer matches its tag would hide nothing and say nothing.
    EXPECT_FALSE(run.output.contains(QLatin1String("unused-override")));
    EXPECT_FALSE(run.output.contains(QLatin1String("mismatched-override")));

    // Each override comes after a comment that gives its reason.
    bool reasoned = false;
    for (const QByteArray &line :
         readFile(tests::sourcePath(QStringLiteral("packaging/lintian-overrides"))).split('\n')) {
        if (line.startsWith('#')) {
            reasoned = true;
        } else if (line.trimmed().isEmpty()) {
            reasoned = false;
        } else {
            EXPECT_TRUE(reasoned) << line.toStdString();
        }
    }
}

// True once the started Zelk shows its main window: it then holds the updater's lock file.
bool waitForTheMainWindow(const QString &programFolder, QProcess &zelk)
{
    QLockFile probe(
        QDir(programFolder).filePath(QString::fromLatin1(desk::common::kMainWindowLockFileName)));
    for (int tries = 0; tries < 600 && zelk.state() == QProcess::Running; ++tries) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (probe.getLockInfo(&pid, &host, &application) && pid == zelk.processId())
            return true;
        zelk.waitForFinished(100);
    }
    return false;
}

TEST(Package, InstalledInAScratchRootTheSetUpRunsAndTheProgramShowsItsMainWindow)
{
    PackageRoot root;

    const auto install = root.install();

    ASSERT_EQ(install.exitCode, 0) << install.errorOutput.toStdString();
    EXPECT_TRUE(install.errorOutput.isEmpty()) << install.errorOutput.toStdString();
    // Allestor's own line on the firewall comes first; the package's line ends the output.
    const QStringList lines = install.output.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << install.output.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Installazione di ZELK: ")))
        << lines.first().toStdString();
    EXPECT_EQ(lines.last(),
              QStringLiteral("Zelk: per far usare il programma a un utente, aggiungerlo al "
                             "gruppo \"zelkprova\" con \"usermod -aG zelkprova NOMEUTENTE\" "
                             "(vale dal suo accesso successivo)."));
    EXPECT_TRUE(readFile(root.path(QStringLiteral("/etc/group"))).startsWith("zelkprova:x:"));
    // The live files are the templates' copies, beside the programs.
    const QString database = root.path(QStringLiteral("/opt/zelk/Zelk.fdb"));
    const QString setupIni = root.path(QStringLiteral("/opt/zelk/Setup.ini"));
    EXPECT_EQ(readFile(database), readFile(root.path(kDatabaseTemplate)));
    EXPECT_EQ(readFile(setupIni), readFile(root.path(kSetupIniTemplate)));
    // Allestor's work: the group's rights, the photo folder, the data folder.
    for (const QString &path : {database, root.programFolder(), root.dataFolder(),
                                root.path(QStringLiteral("/opt/zelk/Foto"))})
        EXPECT_TRUE(tests::getfacl(path, true).contains(root.groupEntry() + QStringLiteral(":rwx")))
            << path.toStdString();

    // Started through the launcher's target, as a seat's user with no engine lock folder.
    QProcess zelk;
    const QProcessEnvironment environment = root.programEnvironment();
    zelk.setProcessEnvironment(environment);
    zelk.setWorkingDirectory(root.scratch(QString()));
    zelk.start(root.path(QStringLiteral("/opt/zelk/Zelk")), {});
    ASSERT_TRUE(zelk.waitForStarted());
    const bool shown = waitForTheMainWindow(root.programFolder(), zelk);
    EXPECT_TRUE(shown) << zelk.readAllStandardError().toStdString();
    // The engine's lock files lie in the user's own temporary folder.
    const QString lockFolder = QDir(environment.value(QStringLiteral("TMPDIR")))
                                   .filePath(QStringLiteral("zelk-%1/firebird").arg(geteuid()));
    EXPECT_FALSE(QDir(lockFolder).isEmpty()) << lockFolder.toStdString();
    zelk.terminate();
    EXPECT_TRUE(zelk.waitForFinished(60000));
}

// Regression: Allestor looked the agency group up on the computer running dpkg, not in the
// root being installed, and opened that computer's firewall for it.
TEST(Package, InAScratchRootTheRightsNameTheRootsOwnGroupAndTheHostsFirewallIsLeftAlone)
{
    PackageRoot root;
    ASSERT_EQ(::getgrnam(root.group().toLocal8Bit().constData()), nullptr)
        << "this computer must not have the group";

    const auto install = root.install();

    EXPECT_EQ(install.exitCode, 0);
    EXPECT_TRUE(install.errorOutput.isEmpty()) << install.errorOutput.toStdString();
    const QString entry = root.groupEntry() + QStringLiteral(":rwx");
    for (const QString &path : {root.programFolder(), root.path(QStringLiteral("/opt/zelk/Zelk"))})
        EXPECT_TRUE(tests::getfacl(path, true).contains(entry)) << path.toStdString();
    EXPECT_TRUE(root.firewall().calls().empty());
    EXPECT_TRUE(install.output.contains(QStringLiteral("firewall: non configurato, perché il "
                                                       "sistema installato è in ")))
        << install.output.toStdString();
}

// Regression: every installation of the package gave the group back its rights on a program
// folder, main program and updater the administrator had closed to it.
TEST(Package, AnAdministratorsClosedProgramFolderStaysClosedWhenThePackageIsInstalledAgain)
{
    PackageRoot root;
    ASSERT_EQ(root.install().exitCode, 0);
    // The lines of docs/installation.md, with the group's number: this computer has no name
    // for the root's group.
    const QString group = root.groupEntry().section(QLatin1Char(':'), 1);
    tests::setfacl(
        {QStringLiteral("-x"), QStringLiteral("g:%1,d:g:%1").arg(group), root.programFolder()});
    const QStringList programs{root.path(QStringLiteral("/opt/zelk/Zelk")),
                               root.path(QStringLiteral("/opt/zelk/Update"))};
    tests::setfacl(QStringList{QStringLiteral("-x"), QStringLiteral("g:%1").arg(group)} + programs);
    const QByteArray folderBefore = tests::getfaclRaw(root.programFolder());

    const auto again = root.install(QStringLiteral(ZELK_TEST_PACKAGE_VERSION));

    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.errorOutput.isEmpty()) << again.errorOutput.toStdString();
    EXPECT_EQ(tests::getfaclRaw(root.programFolder()), folderBefore);
    for (const QString &path : QStringList{root.programFolder()} + programs)
        EXPECT_TRUE(tests::getfacl(path, true).filter(root.groupEntry()).isEmpty())
            << path.toStdString();
    EXPECT_TRUE(again.output.contains(QStringLiteral("è chiusa al gruppo")));
    // The agency's database stays the group's.
    EXPECT_TRUE(tests::getfacl(root.path(QStringLiteral("/opt/zelk/Zelk.fdb")), true)
                    .contains(root.groupEntry() + QStringLiteral(":rwx")));
}

const QString kAgencyName = QStringLiteral("AGENZIA CASA NOSTRA");

platform::db::ConnectionSettings databaseSettings(const QString &path)
{
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

TEST(Package, InstallingAgainKeepsTheDatabaseAndSetupIniChangedInBetween)
{
    PackageRoot root;
    ASSERT_EQ(root.install().exitCode, 0);
    const QString databasePath = root.path(QStringLiteral("/opt/zelk/Zelk.fdb"));
    {
        platform::db::Database database;
        database.open(databaseSettings(databasePath));
        platform::db::Transaction transaction(database);
        platform::db::executeStatement(
            transaction, QStringLiteral("update OPZIONI set AZ_RAGSOC = ?"), {kAgencyName});
        transaction.commit();
    }
    const QString setupIni = root.path(QStringLiteral("/opt/zelk/Setup.ini"));
    const QByteArray edited = readFile(setupIni) + "\r\n; modificato dall'agenzia\r\n";
    writeFile(setupIni, edited);

    const auto again = root.install();

    ASSERT_EQ(again.exitCode, 0) << again.errorOutput.toStdString();
    EXPECT_EQ(readFile(setupIni), edited);
    platform::db::Database database;
    database.open(databaseSettings(databasePath));
    platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(
        platform::db::selectValue(transaction, QStringLiteral("select AZ_RAGSOC from OPZIONI")),
        QVariant(kAgencyName));
    transaction.commit();
    // The group was there already: not added twice.
    EXPECT_EQ(readFile(root.path(QStringLiteral("/etc/group"))).count("zelkprova:"), 1);
}

// Where the agency's own Setup.ini, there before the installation, puts the database.
// Regression: postinst made a database, and the folders above it, wherever that Setup.ini
// named one, so an upgrade run while the agency's disk was not mounted put an empty database on
// the mount point, and a member's Setup.ini had root write anywhere.
TEST(Package, TheDatabaseIsPutOnlyBeneathTheInstallationsFoldersAndNoFolderIsMadeForIt)
{
    struct Case {
        const char *name;
        QByteArray connectionString;
        QString folder;   // made in the root before the installation
        QString database; // in the root; empty: none is put in place
        QString said;     // what the installation says, when it makes none
    };
    const std::vector<Case> cases{
        {"beneath the program folder", "archivio/Agenzia.fdb", QStringLiteral("/opt/zelk/archivio"),
         QStringLiteral("/opt/zelk/archivio/Agenzia.fdb"), QString()},
        {"beneath, in a folder that is not there", "archivio/Agenzia.fdb", QString(), QString(),
         QStringLiteral("/opt/zelk/archivio/Agenzia.fdb, non è stato creato: la cartella «")},
        {"elsewhere", "\"/srv/zelk/Agenzia.fdb\"", QStringLiteral("/srv/zelk"), QString(),
         QStringLiteral("/srv/zelk/Agenzia.fdb, non esiste e non viene creato")},
        {"the default", "", QString(), QStringLiteral("/opt/zelk/Zelk.fdb"), QString()},
        {"on a server", "server/3050:/srv/zelk/Zelk.fdb", QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PackageRoot root;
        writeFile(root.path(QStringLiteral("/opt/zelk/Setup.ini")),
                  "[Connessione]\r\nStringaDiConnessione=altro.fdb\r\n[db]\r\n "
                  "stringadiconnessione = " +
                      c.connectionString + "\r\n");
        if (!c.folder.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(root.path(c.folder)));
        }

        const auto install = root.install();

        EXPECT_EQ(install.exitCode, 0) << install.errorOutput.toStdString();
        if (!c.database.isEmpty()) {
            EXPECT_EQ(readFile(root.path(c.database)), readFile(root.path(kDatabaseTemplate)));
        }
        if (c.database != QStringLiteral("/opt/zelk/Zelk.fdb")) {
            EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("/opt/zelk/Zelk.fdb"))));
        }
        EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("/opt/zelk/altro.fdb"))));
        EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("/srv/zelk/Agenzia.fdb"))));
        if (c.folder.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(root.path(QStringLiteral("/opt/zelk/archivio"))));
        }
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(install.errorOutput.contains(c.said)) << install.errorOutput.toStdString();
            EXPECT_TRUE(install.errorOutput.contains(
                QStringLiteral("Zelk: correggere quanto elencato sopra e ripetere "
                               "\"dpkg-reconfigure zelk\" come amministratore.")));
        }
    }
}

// Regression: postinst copied the template to the database's name through whatever link a
// member had put there.
TEST(Package, ALinkAtTheDatabasesNameIsNeitherFollowedNorReplaced)
{
    PackageRoot root;
    const QString target = root.path(QStringLiteral("/etc/zelk-prova.fdb"));
    const QString database = root.path(QStringLiteral("/opt/zelk/Zelk.fdb"));
    ASSERT_TRUE(QDir().mkpath(root.programFolder()));
    ASSERT_TRUE(QFile::link(target, database));

    const auto install = root.install();

    EXPECT_EQ(install.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(database).isSymLink());
    EXPECT_TRUE(install.errorOutput.contains(database + QStringLiteral(": è un collegamento "
                                                                       "simbolico")))
        << install.errorOutput.toStdString();
}

TEST(Package, AFailingSetUpIsReportedAndTheInstallationStillSucceeds)
{
    PackageRoot root;
    // A data folder that cannot be made: a file has its name.
    writeFile(root.dataFolder(), "non una cartella");

    const auto install = root.install();

    EXPECT_EQ(install.exitCode, 0);
    EXPECT_TRUE(install.errorOutput.contains(QStringLiteral("Installazione di ZELK")))
        << install.errorOutput.toStdString();
    EXPECT_TRUE(install.errorOutput.contains(root.dataFolder() + QStringLiteral(": non è una "
                                                                                "cartella")))
        << install.errorOutput.toStdString();
    EXPECT_TRUE(install.errorOutput.contains(
        QStringLiteral("Zelk: correggere quanto elencato sopra e ripetere \"dpkg-reconfigure "
                       "zelk\" come amministratore.")))
        << install.errorOutput.toStdString();
    EXPECT_TRUE(install.output.contains(QStringLiteral("usermod -aG zelkprova")));
    EXPECT_TRUE(QFileInfo::exists(root.path(QStringLiteral("/opt/zelk/Zelk.fdb"))));
}

// Regression: a purge printed the message twice (postrm runs for the removal and again for the
// purge), and it did not say that the group, its rights and the firewall rule stay.
TEST(Package, RemovalAndPurgeLeaveTheAgencysFilesAndSaySoOnce)
{
    PackageRoot root;
    ASSERT_EQ(root.install().exitCode, 0);
    const QStringList kept{root.path(QStringLiteral("/opt/zelk/Zelk.fdb")),
                           root.path(QStringLiteral("/opt/zelk/Setup.ini")),
                           root.path(QStringLiteral("/opt/zelk/Foto")), root.dataFolder()};

    QString said;
    for (const QString &action : {QStringLiteral("remove"), QStringLiteral("purge")}) {
        const auto run = root.runScript(QStringLiteral("postrm"), {action});
        EXPECT_EQ(run.exitCode, 0);
        said += run.output + run.errorOutput;
    }
    EXPECT_EQ(said.count(QStringLiteral("restano dove sono")), 1) << said.toStdString();
    for (const char *part :
         {"il gruppo dell'agenzia", "i diritti che Allestor gli ha dato", "la regola del firewall"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part;
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
