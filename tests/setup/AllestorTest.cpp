#include "desk/common/ProgramFiles.h"
#include "platform/firewall/LocalSubnets.h"

#include "tests/platform/filesecurity/AclTool.h"
#include "tests/setup/AllestorRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using tests::AllestorRun;
using tests::FakeFirewall;
using tests::getfacl;
using tests::getfaclRaw;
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
        const QStringList acl = getfacl(path);
        SCOPED_TRACE(path.toStdString() + ": " + acl.join(' ').toStdString());
        EXPECT_TRUE(acl.contains(QStringLiteral("group:users:rwx")));
        EXPECT_EQ(acl.contains(QStringLiteral("default:group:users:rwx")), isFolder(path));
        EXPECT_TRUE(tests::othersCannotWrite(acl));
    }
}

// Each addition the firewall saw was preceded by the query for the same rule.
void expectQueryBeforeEveryAddition(const std::vector<FakeFirewall::Call> &calls)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!FakeFirewall::isAddition(calls[i]))
            continue;
        ASSERT_GT(i, 0u);
        QStringList query = calls[i].arguments;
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
    setfacl({QStringLiteral("-m"), QStringLiteral("g:daemon:r-x"), allestor.programFolder()});
    setfacl({QStringLiteral("-m"), QStringLiteral("u:daemon:r--"), allestor.mainProgram()});

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    EXPECT_TRUE(result.errorOutput.isEmpty()) << result.errorOutput.toStdString();
    EXPECT_TRUE(isFolder(allestor.dataFolder()));
    EXPECT_TRUE(isFolder(allestor.rightsTargets().at(3))); // "Foto" beside the database
    expectGroupRights(allestor.rightsTargets());
    EXPECT_TRUE(getfacl(allestor.programFolder()).contains(QStringLiteral("group:daemon:r-x")));
    EXPECT_TRUE(getfacl(allestor.mainProgram()).contains(QStringLiteral("user:daemon:r--")));

    const auto calls = allestor.firewall().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().arguments, QStringList{QStringLiteral("--state")});
    expectQueryBeforeEveryAddition(calls);
    // One rich rule per local subnet, permanent and running.
    const auto additions = std::count_if(calls.begin(), calls.end(), FakeFirewall::isAddition);
    EXPECT_EQ(additions, static_cast<long>(2 * platform::firewall::localSubnets().size()));
}

// A second run must change nothing: no ACL byte and no firewall rule.
TEST(Allestor, SecondRunLeavesEveryAclByteIdenticalAndOnlyQueriesTheFirewall)
{
    for (const auto tools : {FakeFirewall::Tools::Firewalld, FakeFirewall::Tools::Ufw}) {
        AllestorRun allestor(tools);
        ASSERT_EQ(allestor.run().exitCode, 0);
        std::vector<QByteArray> first;
        for (const QString &path : allestor.rightsTargets())
            first.push_back(getfaclRaw(path));
        allestor.firewall().forgetCalls();

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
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
    const QString database = targets.takeAt(2);
    ASSERT_TRUE(QFile::remove(database));

    const auto result = allestor.run();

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
    const QByteArray before = getfaclRaw(allestor.programFolder());

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errorOutput.contains(
        QStringLiteral("Il gruppo \"zelk-gruppo-inesistente\" non esiste su questo computer.")))
        << result.errorOutput.toStdString();
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("groupadd zelk-gruppo-inesistente")));
    EXPECT_EQ(getfaclRaw(allestor.programFolder()), before);
    EXPECT_EQ(getfacl(allestor.dataFolder()).filter(QStringLiteral("group:")),
              QStringList{QStringLiteral("group::r-x")});
}

TEST(Allestor, FirewallServiceNotRunningIsReportedAndTheRightsAreStillSet)
{
    AllestorRun allestor;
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
    AllestorRun allestor(FakeFirewall::Tools::None);

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.errorOutput.isEmpty()) << result.errorOutput.toStdString();
    expectGroupRights(allestor.rightsTargets());
}

TEST(Allestor, FindsTheDatabaseAndThePhotoFolderThroughSetupIni)
{
    AllestorRun allestor;
    QDir().mkpath(allestor.file(QStringLiteral("archivio")));
    const QString database = allestor.file(QStringLiteral("archivio/Agenzia.fdb"));
    QFile(database).open(QIODevice::WriteOnly);
    const QString photos = allestor.file(QStringLiteral("immagini/annunci"));
    allestor.writeSetupIni("[DB]\r\nStringaDiConnessione=" + database.toUtf8() +
                           "\r\n[Percorsi]\r\nPercorso Foto=" + photos.toUtf8() + "\r\n");

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    expectGroupRights({database, photos});
    // The shipped file of the default name is not the database any more.
    EXPECT_FALSE(getfacl(allestor.rightsTargets().at(2)).contains("group:users:rwx"));
}

TEST(Allestor, DatabaseOnAServerKeepsItsRightsAndIsMentioned)
{
    AllestorRun allestor;
    allestor.writeSetupIni("[DB]\r\nStringaDiConnessione=server:/srv/zelk/Zelk.fdb\r\n");

    const auto result = allestor.run();

    EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    EXPECT_TRUE(result.errorOutput.contains(QStringLiteral("server:/srv/zelk/Zelk.fdb")));
    EXPECT_FALSE(getfacl(allestor.rightsTargets().at(2)).contains("group:users:rwx"));
    expectGroupRights({allestor.dataFolder(), allestor.programFolder()});
}

TEST(Allestor, ExistingPhotoFolderStaysAsItWasAndIsOpenedUp)
{
    AllestorRun allestor;
    const QString photos = allestor.rightsTargets().at(3);
    QDir().mkpath(photos + QStringLiteral("/00000012"));
    const QString photo = photos + QStringLiteral("/00000012/casa.jpg");
    QFile(photo).open(QIODevice::WriteOnly);
    const QByteArray photoBefore = getfaclRaw(photo);

    EXPECT_EQ(allestor.run().exitCode, 0);

    expectGroupRights({photos});
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_EQ(getfaclRaw(photo), photoBefore);
}

// A link to the program must open the program's real folder, never the link's folder.
TEST(Allestor, LinkToTheMainProgramOpensTheRealProgramFolderOnly)
{
    AllestorRun allestor;
    const QString links = allestor.file(QStringLiteral("collegamenti"));
    QDir().mkpath(links);
    const QString link = links + QStringLiteral("/Zelk");
    ASSERT_TRUE(QFile::link(allestor.mainProgram(), link));
    const QByteArray linksBefore = getfaclRaw(links);

    EXPECT_EQ(allestor.run({link}).exitCode, 0);

    EXPECT_EQ(getfaclRaw(links), linksBefore);
    expectGroupRights(allestor.rightsTargets());
}

TEST(Allestor, WrongCommandLineChangesNothing)
{
    AllestorRun allestor;
    const QString missing = allestor.file(QStringLiteral("Zelk"));
    for (const QStringList &arguments :
         {QStringList{allestor.mainProgram(), QStringLiteral("altro")}, QStringList{missing}}) {
        const auto result = allestor.run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(result.errorOutput.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(allestor.dataFolder()));
    EXPECT_TRUE(allestor.firewall().calls().empty());
}

// True when a process of the unprivileged user "nobody", with `group` as its only
// supplementary group (none when empty), can open `path` for reading.
bool nobodyReads(const QString &path, const QString &group)
{
    const QByteArray name = QFile::encodeName(path);
    gid_t groups[1] = {0};
    int groupCount = 0;
    if (!group.isEmpty()) {
        const struct group *found = ::getgrnam(group.toLocal8Bit().constData());
        if (!found) {
            ADD_FAILURE() << "no group " << group.toStdString();
            return false;
        }
        groups[0] = found->gr_gid;
        groupCount = 1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(size_t(groupCount), groups) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2) {
        ADD_FAILURE() << "the check as nobody did not run";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

// Regression: Setup.ini stayed readable by its owner only, so a seat of the agency's group
// could not read its database settings (or, as packaged 0644, everybody could).
TEST(Allestor, SetupIniIsReadByTheGroupsSeatsAndByNobodyElse)
{
    for (const QFile::Permissions mode :
         {QFile::ReadOwner | QFile::WriteOwner,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther}) {
        SCOPED_TRACE(int(mode));
        AllestorRun allestor;
        // Others must reach the program folder for the check below; it is the installer's
        // folder, traversable by all.
        ASSERT_EQ(
            ::chmod(
                QFile::encodeName(QFileInfo(allestor.programFolder()).absolutePath()).constData(),
                0755),
            0);
        allestor.writeSetupIni("[DB]\r\nNomeUtente=AGENZIA\r\n");
        const QString ini = QDir(allestor.programFolder()).filePath(QStringLiteral("Setup.ini"));
        ASSERT_TRUE(QFile::setPermissions(ini, mode));

        const auto result = allestor.run();

        EXPECT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        const QStringList acl = getfacl(ini);
        SCOPED_TRACE(acl.join(' ').toStdString());
        EXPECT_TRUE(acl.contains(QStringLiteral("group:users:r--")));
        EXPECT_TRUE(acl.contains(QStringLiteral("other::---")));
        EXPECT_TRUE(acl.contains(QStringLiteral("user::rw-")));
        EXPECT_TRUE(nobodyReads(ini, QStringLiteral("users"))) << "a seat of the group";
        EXPECT_FALSE(nobodyReads(ini, QString())) << "a user outside the group";
    }
}

// Regression: every installation opened the database port to every local subnet, also a
// seat on the embedded engine or of a server elsewhere.
TEST(Allestor, TheDatabasePortIsOpenedOnlyWhereThisComputerServesTheDatabase)
{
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
            EXPECT_TRUE(calls.empty()) << "the firewall is not even asked";
            EXPECT_TRUE(result.output.contains(QStringLiteral("nessuna porta aperta")));
        } else if (subnets.empty()) {
            EXPECT_EQ(additions, 0);
        } else {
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
    EXPECT_TRUE(result.output.contains(QStringLiteral("né firewalld né ufw")))
        << result.output.toStdString();
}

} // namespace
