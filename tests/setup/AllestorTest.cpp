/*
 * Runs the built set-up program on scratch installations and checks what it leaves behind: POSIX
 * ACLs read with getfacl, the calls the FakeFirewall recorded, the exit code and both outputs.
 * Each test builds an AllestorRun, may alter it first by setting ACL entries, writing Setup.ini,
 * changing the group or environment, or having a seat process of the group plant files and links,
 * then runs it and compares. Exit code 0 means the run reported nothing wrong, 1 that it reported
 * a problem, and 2 that the command line or the main program's path was refused and nothing
 * changed.
 */
#include "desk/common/ProgramFiles.h"
#include "platform/firewall/LocalSubnets.h"

#include "tests/platform/filesecurity/AclTool.h"
#include "tests/setup/AllestorRun.h"
#include "tests/support/SeatProcess.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using tests::AllestorRun;
using tests::FakeFirewall;
using tests::getfacl;
using tests::getfaclRaw;
using tests::SeatProcess;
using tests::setfacl;

namespace {

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// Every path has the group's entry, and every folder the inherited one too; nobody else can
// write.
void expectGroupRights(const QStringList &paths)
{
    for (const QString &path : paths) {
        // getfacl yields one entry per element, in the form "group:users:rwx".
        const QStringList acl = getfacl(path);
        SCOPED_TRACE(path.toStdString() + ": " + acl.join(' ').toStdString());
        EXPECT_TRUE(acl.contains(QStringLiteral("group:users:rwx")));
        // A default: entry can exist only on a folder, so its presence must match the path's type:
        // present on folders and absent on files.
        EXPECT_EQ(acl.contains(QStringLiteral("default:group:users:rwx")), isFolder(path));
        EXPECT_TRUE(tests::othersCannotWrite(acl));
    }
}

// Each addition the firewall saw was preceded by the query for the same rule.
void expectQueryBeforeEveryAddition(const std::vector<FakeFirewall::Call> &calls)
{
    // Walks every recorded call and checks only the additions, each against the call just before
    // it.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!FakeFirewall::isAddition(calls[i]))
            continue;
        // An addition at index 0 would have no query before it.
        ASSERT_GT(i, 0u);
        QStringList query = calls[i].arguments;
        // For firewall-cmd the expected query is the addition with "--add-" turned into "--query-"
        // in every argument. For ufw the call before it must be "show added", which lists all
        // added rules instead of asking about one.
        if (calls[i].tool == QLatin1String("firewall-cmd"))
            query.replaceInStrings(QStringLiteral("--add-"), QStringLiteral("--query-"));
        else
            query = QStringList{QStringLiteral("show"), QStringLiteral("added")};
        EXPECT_EQ(calls[i - 1].arguments, query);
    }
}

TEST(Allestor, ProgramPathWithABlankGetsItsFoldersAndTheGroupOnEveryPathKeepingOldEntries)
{
    AllestorRun allestor;
    // Entries set before the run must survive it, showing that the program adds the group's
    // entries without replacing the existing ACL.
    setfacl({QStringLiteral("-m"), QStringLiteral("g:daemon:r-x"), allestor.programFolder()});
    setfacl({QStringLiteral("-m"), QStringLiteral("u:daemon:r--"), allestor.mainProgram()});

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    EXPECT_TRUE(result.errorOutput.isEmpty()) << result.errorOutput.toStdString();
    EXPECT_TRUE(isFolder(allestor.dataFolder()));
    // Index 3 is the photo folder, which no one created before the run.
    EXPECT_TRUE(isFolder(allestor.rightsTargets().at(3))); // "Foto" beside the database
    expectGroupRights(allestor.rightsTargets());
    EXPECT_TRUE(getfacl(allestor.programFolder()).contains(QStringLiteral("group:daemon:r-x")));
    EXPECT_TRUE(getfacl(allestor.mainProgram()).contains(QStringLiteral("user:daemon:r--")));

    const auto calls = allestor.firewall().calls();
    ASSERT_FALSE(calls.empty());
    // The firewall's state is asked first, before any query or addition.
    EXPECT_EQ(calls.front().arguments, QStringList{QStringLiteral("--state")});
    expectQueryBeforeEveryAddition(calls);
    // One rich rule per local subnet, permanent and running.
    const auto additions = std::count_if(calls.begin(), calls.end(), FakeFirewall::isAddition);
    // Two additions per subnet; for example, 3 local subnets give 6 additions.
    EXPECT_EQ(additions, static_cast<long>(2 * platform::firewall::localSubnets().size()));
}

// A second run must change nothing: no ACL byte and no firewall rule.
TEST(Allestor, SecondRunLeavesEveryAclByteIdenticalAndOnlyQueriesTheFirewall)
{
    // Both firewall managers are checked, since their queries take different forms.
    for (const auto tools : {FakeFirewall::Tools::Firewalld, FakeFirewall::Tools::Ufw}) {
        AllestorRun allestor(tools);
        ASSERT_EQ(allestor.run().exitCode, 0);
        std::vector<QByteArray> first;
        for (const QString &path : allestor.rightsTargets())
            first.push_back(getfaclRaw(path));
        // Clearing the first run's calls leaves only the second run's calls to check.
        allestor.firewall().forgetCalls();

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        // getfaclRaw output is compared byte for byte, so an entry changed, added or rewritten in
        // another order would show.
        for (int i = 0; i < allestor.rightsTargets().size(); ++i)
            EXPECT_EQ(getfaclRaw(allestor.rightsTargets().at(i)), first[static_cast<size_t>(i)])
                << allestor.rightsTargets().at(i).toStdString();
        const auto calls = allestor.firewall().calls();
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), FakeFirewall::isAddition));
    }
}

TEST(Allestor, MissingDatabaseIsReportedTheRestDoneAndTheExitCodeNonZero)
{
    AllestorRun allestor;
    QStringList targets = allestor.rightsTargets();
    // takeAt removes the database from the list, so index 2 now holds the photo folder's path.
    const QString database = targets.takeAt(2);
    ASSERT_TRUE(QFile::remove(database));

    const auto result = allestor.run();

    // Exit code 1 with the missing path named, while the other paths still get their rights.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errorOutput.contains(database + QStringLiteral(": il percorso non esiste")))
        << result.errorOutput.toStdString();
    EXPECT_FALSE(QFile::exists(database));
    // Without the database file, "Foto" goes where the main program then looks for it.
    targets[2] = QDir(allestor.dataFolder()).filePath(QStringLiteral("Foto"));
    expectGroupRights(targets);
}

TEST(Allestor, UnknownGroupGivesAClearErrorAndChangesNoRights)
{
    AllestorRun allestor;
    allestor.setAgencyGroup(QStringLiteral("zelk-gruppo-inesistente"));
    // Captured before the run, to show that an unknown group stops every ACL change.
    const QByteArray before = getfaclRaw(allestor.programFolder());

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errorOutput.contains(
        QStringLiteral("Il gruppo \"zelk-gruppo-inesistente\" non esiste su questo computer.")))
        << result.errorOutput.toStdString();
    // The error also suggests the groupadd command line for the missing group.
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("groupadd zelk-gruppo-inesistente")));
    EXPECT_EQ(getfaclRaw(allestor.programFolder()), before);
    // The data folder exists after the run but carries only its owning group's entry, with no
    // named group.
    EXPECT_EQ(getfacl(allestor.dataFolder()).filter(QStringLiteral("group:")),
              QStringList{QStringLiteral("group::r-x")});
}

TEST(Allestor, FirewallServiceNotRunningIsReportedAndTheRightsAreStillSet)
{
    AllestorRun allestor;
    // With firewalld reported as not running, the program makes only the --state call, reports the
    // problem with exit 1 and still sets the rights.
    allestor.firewall().setRunning(false);

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errorOutput.trimmed(),
              QStringLiteral("Installazione di ZELK: Impossibile configurare firewalld in quanto "
                             "il Servizio non è attivo"));
    const auto calls = allestor.firewall().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().arguments, QStringList{QStringLiteral("--state")});
    expectGroupRights(allestor.rightsTargets());
}

TEST(Allestor, WithoutAFirewallManagerThereIsNothingToConfigure)
{
    // Having no firewall manager at all is not an error: exit 0 and nothing on standard error.
    AllestorRun allestor(FakeFirewall::Tools::None);

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.errorOutput.isEmpty()) << result.errorOutput.toStdString();
    expectGroupRights(allestor.rightsTargets());
}

// Regression: a database and a photo folder anywhere Setup.ini named got the group's rights,
// so a Setup.ini naming /etc/shadow and /etc/sudoers.d opened those to the group.
TEST(Allestor, TheDatabaseAndThePhotoFolderCountOnlyBeneathTheInstallationsOwnFolders)
{
    // Each case gives the database and photo paths as Setup.ini names them, relative ones being
    // taken from the program folder. The ".." paths start inside the program folder but resolve to
    // the scratch folder's "fuori", outside both of the installation's folders.
    const struct {
        const char *name;
        QString database; // as Setup.ini names it; <scratch> stands for the scratch folder
        QString photos;   // likewise
        bool inside;      // both beneath the program folder or the data folder
    } cases[] = {
        {"beneath the program folder and the data folder", QStringLiteral("archivio/Agenzia.fdb"),
         QStringLiteral("<scratch>/dati/immagini/annunci"), true},
        {"elsewhere", QStringLiteral("<scratch>/fuori/Agenzia.fdb"),
         QStringLiteral("<scratch>/fuori/immagini"), false},
        {"elsewhere through \"..\"", QStringLiteral("../fuori/Agenzia.fdb"),
         QStringLiteral("archivio/../../fuori/immagini"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AllestorRun allestor;
        // The program folder's parent is the scratch root, so "<scratch>/dati" is the data folder.
        const QString scratch = QFileInfo(allestor.programFolder()).path();
        const auto inScratch = [&](QString name) {
            return name.replace(QStringLiteral("<scratch>"), scratch);
        };
        // The absolute path each case's Setup.ini value must resolve to, so the ACL checks look at
        // the right file.
        const QString database = c.inside ? allestor.file(QStringLiteral("Programma Zelk/archivio/"
                                                                         "Agenzia.fdb"))
                                          : allestor.file(QStringLiteral("fuori/Agenzia.fdb"));
        const QString photos = c.inside ? allestor.file(QStringLiteral("dati/immagini/annunci"))
                                        : allestor.file(QStringLiteral("fuori/immagini"));
        // The database is created in every case so that a change to its ACL would show; the photo
        // folder is left for the program to create.
        tests::writeFile(database, "database");
        const QByteArray databaseBefore = getfaclRaw(database);
        allestor.writeSetupIni("[DB]\r\nStringaDiConnessione=" + inScratch(c.database).toUtf8() +
                               "\r\n[Percorsi]\r\nPercorso Foto=" + inScratch(c.photos).toUtf8() +
                               "\r\n");

        const auto result = allestor.run();

        // Exit 0 even when both paths are refused: they are named on standard error, but the run
        // still counts as successful.
        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        if (c.inside) {
            expectGroupRights({database, photos});
            EXPECT_TRUE(result.errorOutput.isEmpty()) << result.errorOutput.toStdString();
        } else {
            EXPECT_EQ(getfaclRaw(database), databaseBefore);
            // The outside photo path must not have been created.
            EXPECT_FALSE(QFileInfo::exists(photos)) << "nothing is made elsewhere";
            for (const QString &path : {database, photos})
                EXPECT_TRUE(result.errorOutput.contains(path + QStringLiteral(", è fuori dalle "
                                                                              "cartelle")))
                    << result.errorOutput.toStdString();
        }
        // The shipped file of the default name is not the database any more.
        EXPECT_FALSE(getfacl(allestor.rightsTargets().at(2)).contains("group:users:rwx"));
        // The installation's own folders get the group's rights whatever Setup.ini names.
        expectGroupRights({allestor.dataFolder(), allestor.programFolder()});
    }
}

TEST(Allestor, DatabaseOnAServerKeepsItsRightsAndIsMentioned)
{
    AllestorRun allestor;
    // A host before the colon names a database on a server, so no local file is touched, and the
    // connection string is echoed on standard error.
    allestor.writeSetupIni("[DB]\r\nStringaDiConnessione=server:/srv/zelk/Zelk.fdb\r\n");

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("server:/srv/zelk/Zelk.fdb")));
    // The shipped database file beside the program gets no group entry, since Setup.ini names
    // another database.
    EXPECT_FALSE(getfacl(allestor.rightsTargets().at(2)).contains("group:users:rwx"));
    expectGroupRights({allestor.dataFolder(), allestor.programFolder()});
}

TEST(Allestor, ExistingPhotoFolderStaysAsItWasAndIsOpenedUp)
{
    AllestorRun allestor;
    // The photo folder exists before the run with a subfolder and a file. The run must keep both
    // and change only the folder's ACL, not the file's.
    const QString photos = allestor.rightsTargets().at(3);
    QDir().mkpath(photos + QStringLiteral("/00000012"));
    const QString photo = photos + QStringLiteral("/00000012/casa.jpg");
    // Opening for writing creates an empty file.
    QFile(photo).open(QIODevice::WriteOnly);
    const QByteArray photoBefore = getfaclRaw(photo);

    EXPECT_EQ(allestor.run().exitCode, 0);

    expectGroupRights({photos});
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_EQ(getfaclRaw(photo), photoBefore);
}

// A link to the program (such as the launcher /usr/bin/zelk) names no program folder: the
// link's folder would be opened to the group, and where it leads is not read.
TEST(Allestor, ALinkToTheMainProgramIsRefusedAndNoFolderChanges)
{
    AllestorRun allestor;
    const QString links = allestor.file(QStringLiteral("collegamenti"));
    QDir().mkpath(links);
    const QString link = links + QStringLiteral("/Zelk");
    // A symbolic link to the main program, outside the program folder, passed as the only
    // argument.
    ASSERT_TRUE(QFile::link(allestor.mainProgram(), link));
    const QByteArray linksBefore = getfaclRaw(links);
    const QByteArray folderBefore = getfaclRaw(allestor.programFolder());

    const auto result = allestor.run({link});

    // Exit 2, with neither folder's ACL changed and no data folder made, so the program stopped
    // before doing anything.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.errorOutput.contains(link + QStringLiteral(", non viene usato: è un "
                                                                  "collegamento simbolico")))
        << result.errorOutput.toStdString();
    EXPECT_EQ(getfaclRaw(links), linksBefore);
    EXPECT_EQ(getfaclRaw(allestor.programFolder()), folderBefore);
    EXPECT_FALSE(QFileInfo::exists(allestor.dataFolder()));
}

TEST(Allestor, WrongCommandLineChangesNothing)
{
    AllestorRun allestor;
    const QString missing = allestor.file(QStringLiteral("Zelk"));
    // An extra argument and a path that does not exist must each give exit 2 and an error message.
    for (const QStringList &arguments :
         {QStringList{allestor.mainProgram(), QStringLiteral("altro")}, QStringList{missing}}) {
        const auto result = allestor.run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(result.errorOutput.isEmpty());
    }
    // Neither run created the data folder or called the firewall.
    EXPECT_FALSE(QFileInfo::exists(allestor.dataFolder()));
    EXPECT_TRUE(allestor.firewall().calls().empty());
}

// Regression: Setup.ini stayed readable by its owner only, so a seat of the agency's group
// could not read its database settings (or, as packaged 0644, everybody could).
TEST(Allestor, SetupIniIsReadByTheGroupsSeatsAndByNobodyElse)
{
    // Two starting modes, owner-only 0600 and 0644 readable by all; both must end with group read
    // and nothing for others.
    for (const QFile::Permissions mode :
         {QFile::ReadOwner | QFile::WriteOwner,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther}) {
        SCOPED_TRACE(int(mode));
        AllestorRun allestor;
        // Others must reach the program folder for the check below; it is the installer's
        // folder, traversable by all.
        allestor.openScratchToOthers();
        allestor.writeSetupIni("[DB]\r\nNomeUtente=AGENZIA\r\n");
        const QString ini = QDir(allestor.programFolder()).filePath(QStringLiteral("Setup.ini"));
        ASSERT_TRUE(QFile::setPermissions(ini, mode));

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        const QStringList acl = getfacl(ini);
        SCOPED_TRACE(acl.join(' ').toStdString());
        // The group gets r-- and not write, so a seat can read the database settings without being
        // able to change them.
        EXPECT_TRUE(acl.contains(QStringLiteral("group:users:r--")));
        EXPECT_TRUE(acl.contains(QStringLiteral("other::---")));
        EXPECT_TRUE(acl.contains(QStringLiteral("user::rw-")));
        // With the group's name, SeatProcess runs as a member; with an empty name, as a user
        // outside the group. This checks an actual read and not just the ACL text.
        EXPECT_TRUE(SeatProcess(QStringLiteral("users")).canRead(ini)) << "a seat of the group";
        EXPECT_FALSE(SeatProcess(QString()).canRead(ini)) << "a user outside the group";
    }
}

// Regression: every installation opened the database port to every local subnet, also a
// seat on the embedded engine or of a server elsewhere.
TEST(Allestor, TheDatabasePortIsOpenedOnlyWhereThisComputerServesTheDatabase)
{
    // Each case sets where the database is served and whether the port must be opened. line is a
    // piece of the standard-output message explaining that choice.
    const struct {
        const char *name;
        QByteArray setupIni; // empty: none
        bool serverInstalled;
        bool opened;
        const char *line; // a part of the terminal line
    } cases[] = {
        {"embedded engine", {}, false, false, "motore incorporato"},
        {"server elsewhere", "[DB]\r\nStringaDiConnessione=altro-server:/srv/zelk/Zelk.fdb\r\n",
         false, false, "sul computer «altro-server»"},
        {"Setup.ini names this computer",
         "[DB]\r\nStringaDiConnessione=localhost/3050:/srv/zelk/Zelk.fdb\r\n", false, true,
         "Setup.ini indica questo computer (localhost)"},
        {"server installed here", {}, true, true, "è installato un server Firebird"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AllestorRun allestor;
        allestor.setFirebirdServerInstalled(c.serverInstalled);
        // An empty setupIni leaves the installation without a Setup.ini.
        if (!c.setupIni.isEmpty())
            allestor.writeSetupIni(c.setupIni);

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        EXPECT_TRUE(result.output.contains(QString::fromUtf8(c.line)))
            << result.output.toStdString();
        const auto calls = allestor.firewall().calls();
        const auto additions = std::count_if(calls.begin(), calls.end(), FakeFirewall::isAddition);
        const auto subnets = platform::firewall::localSubnets();
        if (!c.opened) {
            // When no port is to be opened, the firewall is not called at all, not even for its
            // state.
            EXPECT_TRUE(calls.empty()) << "the firewall is not even asked";
            EXPECT_TRUE(result.output.contains(QStringLiteral("nessuna porta aperta")));
        } else if (subnets.empty()) {
            EXPECT_EQ(additions, 0);
        } else {
            // Two additions per subnet, and the message names port 3050 and the first subnet.
            EXPECT_EQ(additions, static_cast<long>(2 * subnets.size()));
            EXPECT_TRUE(result.output.contains(QStringLiteral("la porta TCP 3050")));
            EXPECT_TRUE(result.output.contains(subnets.front().subnet))
                << result.output.toStdString();
        }
    }
}

TEST(Allestor, WithoutAFirewallManagerTheTerminalSaysSo)
{
    AllestorRun allestor(FakeFirewall::Tools::None);
    const auto result = allestor.run();
    EXPECT_EQ(result.exitCode, 0);
    // Standard output names both firewall managers it looked for.
    EXPECT_TRUE(result.output.contains(QStringLiteral("né firewalld né ufw")))
        << result.output.toStdString();
}

// Regression: Allestor, run as root, took the program folder from where a link at the main
// program led, read any Setup.ini and followed every link in the program folder, which the
// group may write: a member could have the group given rights on any file or folder.
TEST(Allestor, WhatAGroupMemberPlantsInTheProgramFolderOpensNothingOutsideTheInstallation)
{
    // Each plant is a change a group member makes in the program folder after a first run has
    // given the group write access there.
    enum class Plant { SetupIni, Update, Database, Photos, MainProgram, SecondName };
    const struct {
        const char *name;
        std::vector<Plant> plants;
        int exitCode;
    } cases[] = {
        {"its own Setup.ini and a link at Update", {Plant::SetupIni, Plant::Update}, 1},
        {"links at Zelk.fdb and Foto", {Plant::Database, Plant::Photos}, 1},
        {"a link at Zelk", {Plant::MainProgram}, 2},
        {"Update a second name of an outside file", {Plant::SecondName}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AllestorRun allestor;
        // This first run gives the group its rights, which the member's changes below depend on.
        ASSERT_EQ(allestor.run().exitCode, 0); // the installation as the member found it
        allestor.openScratchToOthers();
        const QString shadow = allestor.file(QStringLiteral("fuori/shadow"));
        const QString sudoers = allestor.file(QStringLiteral("fuori/sudoers.d"));
        const QString passwd = allestor.file(QStringLiteral("fuori/etc/passwd"));
        // Outside files named after system files; only whether their ACLs gain a users entry is
        // checked.
        tests::writeFile(shadow, "root:*:19000::::::\n");
        tests::writeFile(passwd, "root:x:0:0::/root:/bin/sh\n");
        ASSERT_TRUE(QDir().mkpath(sudoers));
        // Each outside path, and the folders holding them, must end the run with no entry for
        // users.
        const QStringList outside{shadow, sudoers, passwd, QFileInfo(passwd).path(),
                                  QFileInfo(shadow).path()};

        const QDir folder(allestor.programFolder());
        const QString updater = folder.filePath(QStringLiteral("Update"));
        const QString database = folder.filePath(QStringLiteral("Zelk.fdb"));
        const QString photos = folder.filePath(QStringLiteral("Foto"));
        const QString setupIni = folder.filePath(QStringLiteral("Setup.ini"));
        // steps are run later by one seat process; said collects the lines standard error must
        // contain.
        std::vector<SeatProcess::Step> steps;
        QStringList said;
        for (const Plant plant : c.plants) {
            switch (plant) {
            case Plant::SetupIni:
                // The member writes its own Setup.ini under another name, then renames it over the
                // installed one, so the file ends up owned by the seat's user. The program names
                // that owner and does not read the file.
                steps.push_back(SeatProcess::write(
                    folder.filePath(QStringLiteral("mio.ini")),
                    "[DB]\r\nStringaDiConnessione=" + shadow.toUtf8() +
                        "\r\n[Percorsi]\r\nPercorso Foto=" + sudoers.toUtf8() + "\r\n"));
                steps.push_back(
                    SeatProcess::rename(folder.filePath(QStringLiteral("mio.ini")), setupIni));
                said << setupIni + QStringLiteral(": appartiene all'utente nobody, non a root: "
                                                  "non viene letto");
                break;
            case Plant::Update:
                // The updater is replaced by a symbolic link to an outside file; the program names
                // the link and does not follow it.
                steps.push_back(SeatProcess::remove(updater));
                steps.push_back(SeatProcess::link(shadow, updater));
                said << updater + QStringLiteral(": è un collegamento simbolico");
                break;
            case Plant::Database:
                steps.push_back(SeatProcess::remove(database));
                steps.push_back(SeatProcess::link(shadow, database));
                said << database + QStringLiteral(": è un collegamento simbolico");
                break;
            case Plant::Photos:
                steps.push_back(SeatProcess::removeFolder(photos));
                steps.push_back(SeatProcess::link(sudoers, photos));
                said << photos + QStringLiteral(": è un collegamento simbolico");
                break;
            case Plant::MainProgram:
                // A link in the main program's place is refused with exit 2, since the program
                // folder cannot be taken from it.
                steps.push_back(SeatProcess::remove(allestor.mainProgram()));
                steps.push_back(SeatProcess::link(passwd, allestor.mainProgram()));
                said << allestor.mainProgram() +
                            QStringLiteral(", non viene usato: è un collegamento simbolico");
                break;
            case Plant::SecondName:
                // Any user may make one for a file it can read and write.
                ASSERT_TRUE(QFile::remove(updater));
                // link() makes a hard link, so the updater becomes a second name for the outside
                // file and has 2 names, which the program reports. The test's own user does this,
                // not the seat.
                ASSERT_EQ(::link(QFile::encodeName(shadow).constData(),
                                 QFile::encodeName(updater).constData()),
                          0);
                said << updater + QStringLiteral(": ha 2 nomi");
                break;
            }
        }
        // All planted steps run in one seat process as a group member.
        ASSERT_TRUE(SeatProcess(QStringLiteral("users")).run(steps));

        const auto result = allestor.run();

        // Exit 1 where the program refused parts and went on, 2 where it refused the main program
        // itself.
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errorOutput.toStdString();
        // getfaclRaw must not contain "users" for any outside path.
        for (const QString &path : outside)
            EXPECT_FALSE(getfaclRaw(path).contains("users")) << path.toStdString();
        for (const QString &line : said)
            EXPECT_TRUE(result.errorOutput.contains(line))
                << line.toStdString() << " not in " << result.errorOutput.toStdString();
    }
}

// Regression: the firewall step read whatever Setup.ini lay in the program folder, so a member
// could have the database port opened to the local subnets by naming this computer there: in a
// file of the member's own, or in one of root's files the group may write (the updater), renamed
// to Setup.ini.
TEST(Allestor, ASetupIniAMemberCouldWriteOpensNoFirewallPort)
{
    // Names this computer as the database host, which would have the program open the port.
    const QByteArray naming = "[DB]\r\nStringaDiConnessione=localhost/3050:/srv/Zelk.fdb\r\n";
    const struct {
        const char *name;
        const char *written; // the file the member writes and renames to Setup.ini
        QString said;
    } cases[] = {
        {"a file of the member's own", "mio.ini",
         QStringLiteral("Setup.ini: appartiene all'utente nobody")},
        {"root's updater, which the group may write", "Update",
         QStringLiteral("Setup.ini: altri utenti oltre al proprietario possono modificarlo")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AllestorRun allestor;
        // Without a local server, only a Setup.ini naming this computer could open the port, so
        // the firewall calls show whether the planted file was read.
        allestor.setFirebirdServerInstalled(false);
        allestor.openScratchToOthers();
        ASSERT_EQ(allestor.run().exitCode, 0);
        allestor.firewall().forgetCalls();
        const QDir folder(allestor.programFolder());
        const QString written = folder.filePath(QString::fromLatin1(c.written));
        // The member writes a file and renames it over Setup.ini. In the updater's case, the
        // renamed file keeps the installation owner's ownership but is writable by the group,
        // which the program also refuses.
        ASSERT_TRUE(
            SeatProcess(QStringLiteral("users"))
                .run({SeatProcess::write(written, naming),
                      SeatProcess::rename(written, folder.filePath(QStringLiteral("Setup.ini")))}));

        const auto result = allestor.run();

        // Exit 1 and no firewall call. The output falls back to the embedded-engine explanation,
        // since the refused Setup.ini was not read.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(allestor.firewall().calls().empty());
        EXPECT_TRUE(result.output.contains(QStringLiteral("motore incorporato")))
            << result.output.toStdString();
        // The error names the reason the file was refused, which differs between the two cases.
        EXPECT_TRUE(result.errorOutput.contains(c.said)) << result.errorOutput.toStdString();
    }
}

// What each path of the installation gets. Regression: the data folder and the photo folder
// kept other::r-x, also as their default entry.
TEST(Allestor, EachPathGetsTheGroupsRightsAndOthersOnlyWhatTheyNeed)
{
    AllestorRun allestor;
    allestor.writeSetupIni("[DB]\r\nNomeUtente=AGENZIA\r\n");
    ASSERT_EQ(allestor.run().exitCode, 0);

    const QStringList targets = allestor.rightsTargets();
    // Entries as getfacl prints them: --- for nothing, rwx for everything, r-x for read and
    // search.
    const QString none = QStringLiteral("---");
    const QString all = QStringLiteral("rwx");
    const QString readSearch = QStringLiteral("r-x");
    const struct {
        QString path;
        QString group;         // the group's entry
        QString others;        // the others' entry
        QString defaultOthers; // on a folder, for what is created inside; empty: a file
    } rows[] = {
        {targets.at(0), all, none, none},             // the data folder
        {targets.at(1), all, readSearch, readSearch}, // the program folder
        {targets.at(2), all, none, {}},               // the database (made 0640)
        {targets.at(3), all, none, none},             // the photo folder
        {targets.at(4), all, readSearch, {}},         // the updater
        {targets.at(5), all, readSearch, {}},         // the main program
        {QDir(allestor.programFolder()).filePath(QStringLiteral("Setup.ini")),
         QStringLiteral("r--"),
         none,
         {}},
    };
    for (const auto &row : rows) {
        // For each path, the named group's entry and the others' entry must match the row.
        const QStringList acl = getfacl(row.path);
        SCOPED_TRACE(row.path.toStdString() + ": " + acl.join(' ').toStdString());
        EXPECT_TRUE(acl.contains(QStringLiteral("group:users:") + row.group));
        EXPECT_TRUE(acl.contains(QStringLiteral("other::") + row.others));
        // Files carry no default: entries at all. Folders carry default entries for the group and
        // for others, which new files inside them inherit.
        if (row.defaultOthers.isEmpty()) {
            EXPECT_TRUE(acl.filter(QStringLiteral("default:")).isEmpty());
        } else {
            EXPECT_TRUE(acl.contains(QStringLiteral("default:group:users:") + row.group));
            EXPECT_TRUE(acl.contains(QStringLiteral("default:other::") + row.defaultOthers));
        }
    }
}

// Regression: a file a seat made in the data folder or under Foto was readable by every local
// user, even under umask 077, since the folders' default entry for others was r-x.
TEST(Allestor, WhatASeatMakesInTheDataAndPhotoFoldersOnlyTheGroupReadsUnderAnyUmask)
{
    // Umask 022 would leave new files readable by others, and 077 would keep them from the group.
    // Both must end with other::--- and with group members able to read, so the folders' default
    // ACL decides, not the umask.
    for (const mode_t fileMask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(fileMask);
        AllestorRun allestor;
        ASSERT_EQ(allestor.run().exitCode, 0);
        allestor.openScratchToOthers();
        const QStringList made{QDir(allestor.dataFolder()).filePath(QStringLiteral("note.txt")),
                               allestor.rightsTargets().at(3) + QStringLiteral("/casa.jpg")};

        ASSERT_TRUE(SeatProcess(QStringLiteral("users"), fileMask)
                        .run({SeatProcess::write(made.at(0), "promemoria"),
                              SeatProcess::write(made.at(1), "foto")}));

        for (const QString &path : made) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(getfacl(path).contains(QStringLiteral("other::---")));
            EXPECT_TRUE(SeatProcess(QStringLiteral("users")).canRead(path));
            // A member reads the new files; a user outside the group cannot.
            EXPECT_FALSE(SeatProcess(QString()).canRead(path));
        }
    }
}

// Regression: the package runs Allestor at every upgrade, which gave the group back its rights
// on a program folder the administrator had closed to it.
TEST(Allestor, AProgramFolderClosedToTheGroupStaysClosedOnAnUpgradeOnly)
{
    // upgrade sets ZELK_SETUP_UPGRADE=1, as a package upgrade runs the program. closed removes the
    // group's entries from the program folder, the updater and the main program before the second
    // run.
    const struct {
        const char *name;
        bool upgrade;
        bool closed;
        bool open; // the folder, the updater and the main program have the group's rights after
    } cases[] = {
        {"an upgrade keeps a closed folder closed", true, true, false},
        {"a run by hand opens it again", false, true, true},
        {"an upgrade keeps an open folder open", true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AllestorRun allestor;
        ASSERT_EQ(allestor.run().exitCode, 0);
        const QStringList targets = allestor.rightsTargets();
        const QStringList programFiles{targets.at(1), targets.at(4), targets.at(5)};
        if (c.closed) {
            // -x removes the named group's entry, and on the folder its default entry as well.
            setfacl({QStringLiteral("-x"), QStringLiteral("g:users,d:g:users"), targets.at(1)});
            setfacl(
                {QStringLiteral("-x"), QStringLiteral("g:users"), targets.at(4), targets.at(5)});
        }
        // Each program path's ACL is kept so a run that must change nothing can be compared byte
        // for byte.
        std::vector<QByteArray> before;
        for (const QString &path : programFiles)
            before.push_back(getfaclRaw(path));
        if (c.upgrade)
            allestor.setEnvironment(QStringLiteral("ZELK_SETUP_UPGRADE"), QStringLiteral("1"));

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        if (c.open) {
            expectGroupRights(programFiles);
        } else {
            for (int i = 0; i < programFiles.size(); ++i)
                EXPECT_EQ(getfaclRaw(programFiles.at(i)), before[size_t(i)]);
            // When the closed folder is kept closed, standard output says it is closed to the
            // group.
            EXPECT_TRUE(result.output.contains(QStringLiteral("è chiusa al gruppo \"users\"")))
                << result.output.toStdString();
        }
        // The agency's data are the group's either way.
        expectGroupRights({targets.at(0), targets.at(2), targets.at(3)});
    }
}

} // namespace
