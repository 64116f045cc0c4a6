#include "desk/shell/ZelkProgram.h"
#include "desk/common/ChildForm.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/ProgramFiles.h"
#include "desk/common/Prompter.h"
#include "desk/common/StoredPassword.h"
#include "desk/shell/TFormMain.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tests/desk/shell/ProgramPath.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using desk::shell::ZelkProgram;

namespace {

using tests::operator<<;

const QString kMainClass = QString::fromLatin1(desk::common::kMainWindowClassName);

// Notes every main window that is shown during a run.
class ShowWatcher : public QObject {
public:
    ShowWatcher() { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    int mainWindowsShown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == kMainClass)
            ++mainWindowsShown;
        return false;
    }
};

desk::shell::TFormMain *findMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<desk::shell::TFormMain *>(widget))
            return main;
    }
    return nullptr;
}

// The main program's start with a database that cannot be opened: the box, then the end,
// with no main window. (The built executable runs exactly this function; inside the test the
// box can be answered.)
TEST(ZelkProgram, ADatabaseErrorEndsWithoutAMainWindowAndANonZeroCode)
{
    tests::ProgramFolder folder;
    folder.writeSetupIni("[DB]\r\nStringaDiConnessione=Manca.fdb\r\n");
    tests::ScriptedPrompter prompter;
    ShowWatcher watcher;

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kDatabaseFailed);
    EXPECT_NE(ZelkProgram::kDatabaseFailed, 0);
    EXPECT_EQ(watcher.mainWindowsShown, 0);
    EXPECT_EQ(findMainWindow(), nullptr);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("Impossibile aprire il Database per il seguente errore SQL:\r\r")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Zelk.lock"))));
}

TEST(ZelkProgram, ARefusedPasswordEndsSilentlyWithoutAMainWindow)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    folder.setOption(QStringLiteral("PWD_INGRESSO"),
                     desk::common::toStoredPassword(QStringLiteral("Segreta")));
    tests::ScriptedPrompter prompter;
    prompter.queuePassword(QStringLiteral("sbagliata"));
    ShowWatcher watcher;

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kPasswordRefused);
    EXPECT_EQ(watcher.mainWindowsShown, 0);
    ASSERT_EQ(prompter.prompts().size(), 1U) << "no message after the prompt";
    EXPECT_EQ(prompter.last().kind, tests::ScriptedPrompter::Kind::Password);
}

TEST(ZelkProgram, RunsTheMainWindowUntilItIsClosed)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    tests::ScriptedPrompter prompter;
    bool sawWindow = false;
    bool lockHeld = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        desk::shell::TFormMain *main = findMainWindow();
        if (!main || !main->isVisible())
            return;
        poll.stop();
        sawWindow = true;
        EXPECT_EQ(main->windowTitle(), QStringLiteral("ZELK - Gestione Agenzia Immobiliare"));
        QLockFile probe(folder.file(QStringLiteral("Zelk.lock")));
        lockHeld = !probe.tryLock(0);
        main->close();
    });
    poll.start(10);

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kEnded);
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(lockHeld);
    QLockFile probe(folder.file(QStringLiteral("Zelk.lock")));
    EXPECT_TRUE(probe.tryLock(0)) << "the lock goes with the main window";
}

// An editor with unsaved changes, whose user chooses whether it may close.
class UnsavedEditor : public desk::common::ChildForm {
public:
    UnsavedEditor() : ChildForm(QStringLiteral("FormProvaModifiche"))
    {
        setWindowTitle(QStringLiteral("Modifica Prova"));
    }
    bool canClose() override
    {
        if (giveUp)
            return true;
        ++asked;
        return desk::common::prompter().askYesNo(windowTitle(),
                                                 QStringLiteral("Uscire senza salvare?"));
    }
    static inline int asked = 0;
    static inline bool giveUp = false; // the test failed: let the run end
};

// Regression: SIGTERM (and SIGINT, SIGHUP) reached the database engine, which shut the
// attachment while the windows stayed: every later action failed with "connection shutdown".
// Now it closes the program as "Uscita" does, and an editor that keeps it open keeps it working.
TEST(ZelkProgram, SigtermAsksTheEditorsAndARefusalKeepsTheProgramAndItsDatabase)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    tests::ScriptedPrompter prompter;
    prompter.queueReply(desk::common::Reply::No); // the editor stays
    enum class Step { WaitForWindow, WaitForQuestion, Done } step = Step::WaitForWindow;
    bool stillShown = false;
    QVariant readAfterSignal;
    QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        desk::shell::TFormMain *main = findMainWindow();
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "no close after SIGTERM";
            poll.stop();
            UnsavedEditor::giveUp = true;
            if (main)
                main->close();
            return;
        }
        if (step == Step::WaitForWindow && main && main->isVisible()) {
            desk::common::openChildForm<UnsavedEditor>();
            step = Step::WaitForQuestion;
            ::kill(::getpid(), SIGTERM);
        } else if (step == Step::WaitForQuestion && UnsavedEditor::asked > 0) {
            step = Step::Done;
            poll.stop();
            stillShown = main && main->isVisible();
            try {
                platform::db::Transaction t(main->database(),
                                            platform::db::TransactionMode::ReadOnly);
                readAfterSignal =
                    platform::db::selectValue(t, QStringLiteral("select count(*) from OPZIONI"));
                t.commit();
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
            prompter.queueReply(desk::common::Reply::Yes);
            main->close(); // "Uscita"
        }
    });
    poll.start(20);

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kEnded);
    EXPECT_EQ(UnsavedEditor::asked, 2);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(readAfterSignal, QVariant(1));
    ASSERT_EQ(prompter.prompts().size(), 2U);
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("Uscire senza salvare?"));
}

// The built program, copied with Setup.ini and the database into a folder of its own as the
// installation lays them out, and started there.
class ZelkExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installDatabase();
        const QString program = folder.file(QStringLiteral("Zelk"));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(tests::kProgramPath), program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZELK_DATA_DIR"), folder.dataFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.settingsFolder());
        // The engine's lock folder of its own, as another user's program has it.
        environment.insert(QStringLiteral("FIREBIRD_LOCK"),
                           folder.file(QStringLiteral("firebird-altro")));
        zelk.setProcessEnvironment(environment);
        zelk.setWorkingDirectory(QDir::tempPath()); // the program folder is the executable's
        zelk.start(program, {});
        ASSERT_TRUE(zelk.waitForStarted());
    }
    void TearDown() override
    {
        if (zelk.state() != QProcess::NotRunning) {
            zelk.kill();
            zelk.waitForFinished();
        }
    }

    // True once the main window is up: it holds the updater's lock file.
    bool waitForTheMainWindow()
    {
        QLockFile probe(folder.file(QStringLiteral("Zelk.lock")));
        return QTest::qWaitFor(
            [&] {
                qint64 pid = 0;
                QString host;
                QString application;
                return probe.getLockInfo(&pid, &host, &application) && pid == zelk.processId();
            },
            60000);
    }

    tests::ProgramFolder folder;
    QProcess zelk;
};

TEST_F(ZelkExecutable, HoldsTheLockFileInItsProgramFolderWhileRunning)
{
    EXPECT_TRUE(waitForTheMainWindow()) << zelk.readAllStandardError().toStdString();
    EXPECT_EQ(zelk.state(), QProcess::Running);
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Foto"))).exists());
}

// The log-out of the desktop, or a `kill`: the program ends as its user would end it, and
// lets the updater's lock go.
TEST_F(ZelkExecutable, EndsLikeUscitaOnSigterm)
{
    ASSERT_TRUE(waitForTheMainWindow()) << zelk.readAllStandardError().toStdString();
    zelk.terminate();
    ASSERT_TRUE(zelk.waitForFinished(60000)) << "still running after SIGTERM";
    EXPECT_EQ(zelk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelk.exitCode(), ZelkProgram::kEnded) << zelk.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Zelk.lock"))));
}

// Regression: a second program on the database the first has open (another user's Zelk on
// this computer: the embedded engine opens a file for one program at a time) showed
// Firebird's English "I/O error during "lock" operation ... Database already opened with
// engine instance, incompatible with current".
TEST_F(ZelkExecutable, ASecondProgramOnItsDatabaseIsToldInItalianThatAnotherZelkHasIt)
{
    ASSERT_TRUE(waitForTheMainWindow()) << zelk.readAllStandardError().toStdString();
    tests::ScriptedPrompter prompter;
    ShowWatcher watcher;

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kDatabaseFailed);
    EXPECT_EQ(watcher.mainWindowsShown, 0);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    const QString &text = prompter.last().text;
    EXPECT_EQ(prompter.last().icon, desk::common::MessageIcon::Error);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Impossibile aprire il Database per il seguente errore SQL:\r\r")));
    EXPECT_TRUE(text.contains(QStringLiteral("è già aperto in un altro programma Zelk su "
                                             "questo computer")))
        << text.toStdString();
    for (const char *english : {"I/O error", "already opened", "engine instance"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(english))) << text.toStdString();
    EXPECT_EQ(zelk.state(), QProcess::Running) << "the first program goes on";
}

// Setup.ini that is there but cannot be read ends the program with a code of its own, before
// any database is opened.
TEST(ZelkProgram, AnUnreadableSetupIniEndsWithoutAMainWindowAndItsOwnCode)
{
    tests::ProgramFolder folder;
    folder.installDatabase();
    const QString ini = folder.file(QStringLiteral("Setup.ini"));
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder: there, and unreadable even for root
    tests::ScriptedPrompter prompter;
    ShowWatcher watcher;
    // Should a main window come up after all, it is closed, so that the run ends.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (desk::shell::TFormMain *main = findMainWindow(); main && main->isVisible())
            main->close();
    });
    poll.start(20);

    EXPECT_EQ(ZelkProgram::run(folder.path()), ZelkProgram::kSetupUnreadable);
    EXPECT_EQ(watcher.mainWindowsShown, 0);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_TRUE(
        prompter.last().text.startsWith(QStringLiteral("Il file di configurazione «%1»").arg(ini)))
        << prompter.last().text.toStdString();
}

} // namespace
