/*
 * Runs the start sequence against a program folder set up for each test, and checks the outcome,
 * the boxes raised and what the sequence hands over. Each test first makes a ProgramFolder, which
 * redirects settings and the data folder. It then installs, breaks or reconfigures the database,
 * Setup.ini or an option, and creates a ScriptedPrompter that answers and records every prompt.
 * Next it builds StartSequence on the folder path and calls run() before takeResult().
 * Parameterised suites cover the start password, databases that cannot be opened, an unreadable
 * Setup.ini and the stored window state. The seat tests run only the start itself as another user.
 */
#include "desk/shell/StartSequence.h"
#include "desk/common/FormStorage.h"
#include "desk/common/ProgramFiles.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/Database.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SeatUser.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <optional>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

using desk::common::MessageIcon;
using desk::shell::StartResult;
using desk::shell::StartSequence;
using Outcome = StartSequence::Outcome;

namespace {

using tests::operator<<;

// The title every start-up box must carry.
const QString kCaption = QString::fromUtf8(desk::common::kMainWindowCaption);
// Every database-open failure starts with this prefix and has further text after it, so the tests
// check startsWith.
const QString kOpenFailure =
    QStringLiteral("Impossibile aprire il Database per il seguente errore SQL:\r\r");

struct PasswordCase {
    const char *name;
    const char *stored;                // plain text; stored in the stored form
    std::optional<const char *> typed; // no value: the prompt is cancelled
    Outcome outcome;
};

// Each PasswordCase runs as its own test, named after its name field by the lambda in the
// instantiation.
class StartPassword : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(StartPassword, IsAskedWhenSetAndDecidesTheStart)
{
    const PasswordCase &c = GetParam();
    tests::ProgramFolder folder;
    folder.installDatabase();
    // The empty case stores whatever toStoredPassword makes of an empty string, and the start must
    // then ask nothing.
    folder.setOption(QStringLiteral("PWD_INGRESSO"),
                     desk::common::toStoredPassword(QString::fromUtf8(c.stored)));
    tests::ScriptedPrompter prompter;
    // A prompt is expected only when the plain stored text is non-empty, so an answer or a cancel
    // is queued only then.
    const bool asked = *c.stored != '\0';
    if (asked) {
        if (c.typed)
            prompter.queuePassword(QString::fromUtf8(*c.typed));
        else
            prompter.queuePasswordCancel();
    }

    StartSequence start(folder.path());
    EXPECT_EQ(start.run(), c.outcome);
    // A wrong or cancelled answer is not asked again and raises no further box: exactly one prompt
    // when asked, none otherwise.
    ASSERT_EQ(prompter.prompts().size(), asked ? 1U : 0U);
    if (asked) {
        EXPECT_EQ(prompter.last().kind, tests::ScriptedPrompter::Kind::Password);
        EXPECT_EQ(prompter.last().title, kCaption);
        // The prompt carries the plain stored password. The first case shows the match ignores
        // letter case: sEGRETA1 against Segreta1 starts.
        EXPECT_EQ(prompter.last().expectedPassword, QString::fromUtf8(c.stored));
    }
    // Only a start that goes on keeps the attachment.
    EXPECT_EQ(start.takeResult().database != nullptr, c.outcome == Outcome::Started);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPassword,
    ::testing::Values(PasswordCase{"RightInOtherLetterCase", "Segreta1", "sEGRETA1",
                                   Outcome::Started},
                      PasswordCase{"Wrong", "Segreta1", "Segreta2", Outcome::PasswordRefused},
                      PasswordCase{"Cancelled", "Segreta1", std::nullopt, Outcome::PasswordRefused},
                      PasswordCase{"EmptyAsksNothing", "", std::nullopt, Outcome::Started}),
    [](const auto &info) { return std::string(info.param.name); });

// Regression: a stored start-up password that was not valid Base64 counted as no password,
// so damaging it opened the program to anyone.
class DamagedStartPassword : public ::testing::TestWithParam<std::optional<const char *>> {};

TEST_P(DamagedStartPassword, IsAskedMatchesNothingAndIsReportedAsDamaged)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    // The raw text goes straight into the column, bypassing toStoredPassword, so the stored value
    // is not valid Base64.
    folder.setOption(QStringLiteral("PWD_INGRESSO"), QStringLiteral("non*base64"));
    tests::ScriptedPrompter prompter;
    // Each parameter is typed in, or the prompt is cancelled when it has no value. Not even the
    // raw stored text itself may match.
    if (GetParam())
        prompter.queuePassword(QString::fromUtf8(*GetParam()));
    else
        prompter.queuePasswordCancel();

    EXPECT_EQ(StartSequence(folder.path()).run(), Outcome::PasswordRefused);
    // Two boxes are expected: the password prompt, then an error saying the stored password is
    // damaged.
    ASSERT_EQ(prompter.prompts().size(), 2U);
    EXPECT_EQ(prompter.prompts()[0].kind, tests::ScriptedPrompter::Kind::Password);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("ZELK - Gestione Agenzia Immobiliare"));
    EXPECT_EQ(prompter.last().icon, desk::common::MessageIcon::Error);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("danneggiata")))
        << prompter.last().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Typed, DamagedStartPassword,
                         ::testing::Values(std::optional<const char *>(""),
                                           std::optional<const char *>("non*base64"),
                                           std::optional<const char *>("masterkey"), std::nullopt));

struct BadDatabase {
    const char *name;
    // Setup.ini's database name; "%1" is the program folder.
    const char *connection;
    // When true, a text file named Zelk.fdb is written, so the open reaches a file that is not a
    // database.
    bool writeNonDatabaseFile;
};

class StartDatabaseError : public ::testing::TestWithParam<BadDatabase> {};

TEST_P(StartDatabaseError, ShowsFirebirdsTextAndEnds)
{
    const BadDatabase &c = GetParam();
    tests::ProgramFolder folder;
    if (c.writeNonDatabaseFile) {
        QFile file(folder.file(QStringLiteral("Zelk.fdb")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[DB]\nQuesto non è un database.\n");
    }
    // Setup.ini gets only a database name, with %1 replaced by the folder path, and no user or
    // password.
    folder.writeSetupIni("[DB]\nStringaDiConnessione=" +
                         QString::fromUtf8(c.connection).arg(folder.path()).toUtf8() + "\n");
    tests::ScriptedPrompter prompter;

    StartSequence start(folder.path());
    EXPECT_EQ(start.run(), Outcome::DatabaseFailed);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    const auto &box = prompter.last();
    EXPECT_EQ(box.title, kCaption);
    EXPECT_EQ(box.icon, MessageIcon::Error);
    ASSERT_TRUE(box.text.startsWith(kOpenFailure)) << box.text.toStdString();
    // More than five characters must follow the prefix, the sign that the engine's own message was
    // appended.
    EXPECT_GT(box.text.size(), kOpenFailure.size() + 5) << "Firebird's own text follows";
    // A failed start hands over no database.
    EXPECT_EQ(start.takeResult().database, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartDatabaseError,
                         ::testing::Values(BadDatabase{"NamesNoFile", "%1/Nessuno/Zelk.fdb", false},
                                           // Port 1 on the loopback: nobody answers there.
                                           BadDatabase{"HostDoesNotAnswer",
                                                       "127.0.0.1/1:/srv/zelk/Zelk.fdb", false},
                                           BadDatabase{"FileIsNoDatabase", "Zelk.fdb", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// What a seat outside the agency's group is told to do, in the box's text.
void expectAgencyGroupAdvice(const QString &text)
{
    // The text must name build::agencyGroup and also tell the user to log out and back in.
    EXPECT_TRUE(text.contains(QStringLiteral("gruppo «%1»").arg(build::agencyGroup)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("uscire dalla sessione e rientrare")))
        << text.toStdString();
}

// A program folder as the package lays it out for a seat: the seat may walk into the folder
// and write its data folder; whatever else it may do, the case decides. The embedded engine,
// first started as the seat, keeps its lock files where the seat may write.
void openProgramFolderToTheSeat(const tests::ProgramFolder &folder)
{
    // An ASSERT here returns only from this helper. The failure is still recorded, and the calling
    // test goes on.
    ASSERT_TRUE(tests::SeatUser::openToSeats(folder.path()));
    ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
    ASSERT_TRUE(tests::SeatUser::openToSeats(folder.dataFolder()));
    const QString lockFolder = folder.file(QStringLiteral("firebird-lock"));
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    ASSERT_TRUE(tests::SeatUser::openToSeats(lockFolder));
    // Lock files go to a folder the seat may write. The variable stays set for the rest of the
    // process.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
}

struct UnreadableSetupCase {
    const char *name;
    bool folderAtItsName; // else a file the seat may not read
};

class UnreadableSetupIni : public ::testing::TestWithParam<UnreadableSetupCase> {};

// Regression: a Setup.ini the user could not read (a user just added to the agency's group,
// until the next login) was read as empty, so the program opened the default Zelk.fdb and
// failed with Firebird's English "Permission denied", naming a file that is not in use where
// Setup.ini names a server.
TEST_P(UnreadableSetupIni, IsReportedAsSuchAndTheStartEnds)
{
    const UnreadableSetupCase &c = GetParam();
    tests::ProgramFolder folder;
    folder.installDatabase();
    const QString ini = folder.file(QStringLiteral("Setup.ini"));
    // Either Setup.ini is replaced by a directory of the same name, or it is rewritten to name a
    // remote server and made owner-only.
    if (c.folderAtItsName) {
        ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(QDir().mkpath(ini));
    } else {
        // Naming a server matters: the box must not mention Zelk.fdb, the default the start would
        // use if it read Setup.ini as empty.
        folder.writeSetupIni("[DB]\r\nStringaDiConnessione=agenzia/3050:/srv/zelk/Zelk.fdb\r\n");
        ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
    }
    openProgramFolderToTheSeat(folder);
    tests::ScriptedPrompter prompter;

    Outcome outcome = Outcome::Started;
    StartResult result;
    {
        // The seat identity is held only around the run, and only in the owner-only case. The
        // directory case runs as the test's own user.
        std::optional<tests::SeatUser> seat;
        if (!c.folderAtItsName)
            seat.emplace();
        StartSequence start(folder.path());
        outcome = start.run();
        // takeResult is called while the sequence still exists. The result outlives the scope for
        // the checks below.
        result = start.takeResult();
    }
    EXPECT_EQ(outcome, Outcome::SetupUnreadable);
    EXPECT_EQ(result.database, nullptr);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    const auto &box = prompter.last();
    EXPECT_EQ(box.title, kCaption);
    EXPECT_EQ(box.icon, MessageIcon::Error);
    // The box names Setup.ini's full path between guillemets.
    EXPECT_TRUE(box.text.contains(QStringLiteral("«%1»").arg(ini))) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("Zelk.fdb"))) << box.text.toStdString();
    // The directory case says the file cannot be read. The owner-only case gives the agency-group
    // advice instead.
    if (c.folderAtItsName)
        EXPECT_TRUE(box.text.contains(QStringLiteral("non può essere letto")))
            << box.text.toStdString();
    else
        expectAgencyGroupAdvice(box.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSetupIni,
                         ::testing::Values(UnreadableSetupCase{"NotForThisUser", false},
                                           UnreadableSetupCase{"AFolderAtItsName", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Regression: a database file the user may not use (not yet in the agency's group) gave
// Firebird's English "I/O error during "open" operation ... Permission denied".
TEST(StartSequence, ADatabaseFileTheUserMayNotUseIsToldInItalianWithTheGroupToJoin)
{
    tests::ProgramFolder folder;
    const QString database = folder.installDatabase(); // the owner's only, as for a newcomer
    const QString ini = folder.file(QStringLiteral("Setup.ini"));
    // Setup.ini stays readable to all, so the seat gets past it and fails only at the owner-only
    // database.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
    openProgramFolderToTheSeat(folder);
    tests::ScriptedPrompter prompter;

    Outcome outcome = Outcome::Started;
    {
        tests::SeatUser seat;
        outcome = StartSequence(folder.path()).run();
    }
    EXPECT_EQ(outcome, Outcome::DatabaseFailed);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    const QString &text = prompter.last().text;
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_TRUE(text.startsWith(kOpenFailure)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("«%1»").arg(database))) << text.toStdString();
    expectAgencyGroupAdvice(text);
    // None of Firebird's English wording may appear in the Italian message.
    for (const char *english : {"I/O error", "Permission denied", "operation"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(english))) << text.toStdString();
}

TEST(StartSequence, ADatabaseWithoutTheOptionsRowIsRefused)
{
    tests::ProgramFolder folder;
    // A freshly created database has none of the program's tables, so it has no options row, and
    // the error must name OPZIONI.
    platform::db::Database::create(folder.file(QStringLiteral("Altro.fdb")),
                                   QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // Setup.ini names the database relatively and gives a user but no password.
    folder.writeSetupIni("[DB]\nStringaDiConnessione=Altro.fdb\nNomeUtente=SYSDBA\n");
    tests::ScriptedPrompter prompter;
    EXPECT_EQ(StartSequence(folder.path()).run(), Outcome::DatabaseFailed);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_TRUE(prompter.last().text.startsWith(kOpenFailure));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("OPZIONI")))
        << prompter.last().text.toStdString();
}

TEST(StartSequence, MakesTheDataAndPhotoFoldersBesideTheDatabase)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    tests::ScriptedPrompter prompter;
    StartSequence start(folder.path());
    ASSERT_EQ(start.run(), Outcome::Started);
    const desk::shell::StartResult result = start.takeResult();
    // The data folder is the one ProgramFolder put in ZELK_DATA_DIR. With no configured path, the
    // photo folder is Foto in the program folder.
    EXPECT_EQ(result.dataFolder, folder.dataFolder());
    EXPECT_EQ(result.photoFolder, folder.file(QStringLiteral("Foto")));
    EXPECT_TRUE(QDir(folder.dataFolder()).exists());
    EXPECT_TRUE(QDir(result.photoFolder).exists());
    ASSERT_TRUE(result.database);
    EXPECT_TRUE(result.database->isOpen());
}

TEST(StartSequence, MakesTheConfiguredPhotoFolderWithItsParents)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    QFile ini(folder.file(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Appends a [Percorsi] section after the one installDatabase wrote. The two-level relative
    // path with a space must be created together with its parents.
    ini.write("[Percorsi]\r\nPercorso Foto=Archivio/Foto Agenzia\r\n");
    ini.close();
    tests::ScriptedPrompter prompter;
    StartSequence start(folder.path());
    ASSERT_EQ(start.run(), Outcome::Started);
    EXPECT_EQ(start.takeResult().photoFolder, folder.file(QStringLiteral("Archivio/Foto Agenzia")));
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Archivio/Foto Agenzia"))).exists());
}

TEST(StartSequence, APhotoFolderThatCannotBeMadeIsReportedAndTheStartGoesOn)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    // A plain file named occupato blocks the creation of occupato/Foto, because a folder cannot be
    // made inside a file.
    QFile blocker(folder.file(QStringLiteral("occupato")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    QFile ini(folder.file(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Percorsi]\nPercorso Foto=occupato/Foto\n");
    ini.close();
    tests::ScriptedPrompter prompter;
    // A photo folder that cannot be made only raises a warning: the start still succeeds, with one
    // box shown.
    EXPECT_EQ(StartSequence(folder.path()).run(), Outcome::Started);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("Impossibile creare la cartella delle foto")));
}

struct ShowCmdCase {
    const char *name;
    std::optional<int> stored;
    std::optional<int> expected;
};

// Checks what the start does to the main window's show state, stored under FormMain/ShowCmd.
class MinimisedStateFix : public ::testing::TestWithParam<ShowCmdCase> {};

TEST_P(MinimisedStateFix, TurnsOnlyAMinimisedStateIntoNormal)
{
    const ShowCmdCase &c = GetParam();
    tests::ProgramFolder folder;
    folder.installDatabase();
    {
        // The scope ends this QSettings before the start runs, so the value is written to the
        // private settings folder first.
        QSettings settings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
        if (c.stored)
            settings.setValue(QStringLiteral("FormMain/ShowCmd"), *c.stored);
    }
    tests::ScriptedPrompter prompter;
    ASSERT_EQ(StartSequence(folder.path()).run(), Outcome::Started);

    // A new QSettings object is made after the start, so the value is read back from the private
    // settings folder.
    QSettings settings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
    const QVariant value = settings.value(QStringLiteral("FormMain/ShowCmd"));
    if (c.expected)
        EXPECT_EQ(value.toInt(), *c.expected);
    else
        EXPECT_FALSE(value.isValid());
    // A main window without stored values gets no key made for it.
    EXPECT_EQ(settings.childGroups().contains(QStringLiteral("FormMain")), c.stored.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimisedStateFix,
    ::testing::Values(ShowCmdCase{"Minimised", 2, 1}, ShowCmdCase{"Maximised", 3, 3},
                      ShowCmdCase{"Normal", 1, 1},
                      ShowCmdCase{"NothingStored", std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
