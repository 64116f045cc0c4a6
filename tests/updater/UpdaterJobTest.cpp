/*
 * Tests the job that replaces the installed program with a signed download and then starts it. The
 * installed program and the downloads are small Python scripts that, when started, append one JSON
 * line with their name, arguments and working folder to a record file. That record shows which
 * program was started, how and where. Manifests are signed with a key pair made per fixture, and
 * the job receives the public key and its own version through its settings. The cases cover
 * waiting for the main window's lock, the version floor, failed replacements, the wait limit with
 * Annulla, a folder the seat's user cannot write and the built executable started without an
 * argument.
 */
#include "updater/UpdaterJob.h"
#include "platform/exchange/ProgramInstall.h"
#include "platform/exchange/UpdateManifest.h"
#include "tests/support/EventLoop.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/SeatUser.h"
#include "tests/support/TempDir.h"
#include "tests/updater/UpdaterPath.h"
#include "tools/signer/Signer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using updater::UpdaterJob;

using tests::readFile;
using tests::writeFile;

namespace {

// Makes a Python string literal from text. JSON encodes a one-element array and the brackets are
// cut off, so the text a"b becomes ["a\"b"] and then "a\"b", an escape Python reads the same way.
QByteArray pythonString(const QString &text)
{
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

class UpdaterJobTest : public ::testing::Test {
public: // the table of cases below reaches the fixture's helpers
    // A program that appends its name, arguments and working folder to the record, one line
    // of JSON per start.
    QByteArray program(const QString &name) const
    {
        // The record is opened in append mode, so each start adds a line; old and new programs
        // differ only in the name they write, which lets tests compare file bytes with
        // program("old") or program("new").
        return "#!/usr/bin/python3\n"
               "import json, os, sys\n"
               "with open(" +
               pythonString(record) +
               ", 'a') as out:\n"
               "    out.write(json.dumps({'name': " +
               pythonString(name) + ", 'args': sys.argv[1:], 'cwd': os.getcwd()}) + '\\n')\n";
    }
    void installOldProgram()
    {
        writeFile(target, program(QStringLiteral("old")));
        // Only owner bits are set, execute included, since the job must be able to start the file.
        ASSERT_TRUE(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString download(bool signedWithOurKey = true,
                     const QString &version = QStringLiteral("1.0.0.10"))
    {
        // The version is part of the file name, so downloads of different versions in one test do
        // not share a file.
        const QString path = downloads.file(QStringLiteral("Zelk ") + version);
        writeFile(path, program(QStringLiteral("new")));
        // Signing with a freshly generated key instead of the fixture's gives a valid signature
        // the job must reject.
        tools::signer::writeManifest(
            path, platform::exchange::UpdateKind::Program, version,
            signedWithOurKey ? keys.privatePem : tools::signer::generateKeyPair().privatePem);
        return path;
    }
    UpdaterJob job()
    {
        UpdaterJob::Settings settings;
        settings.programFolder = folder.path();
        settings.publicKey = keys.publicKey;
        settings.ownVersion = ownVersion;
        settings.settleMs = 0;
        // Every message the job would show its user is collected in told.
        return UpdaterJob(settings, [this](const QString &message) { told << message; });
    }
    // The starts recorded, once the first has arrived.
    QList<QJsonObject> starts() const
    {
        // Waits up to 20 seconds for the first line only; later lines are not waited for, which is
        // why the tests call waitUntilTheProgramHasEnded() first.
        tests::waitUntil([&] { return !readFile(record).isEmpty(); }, 20000);
        QList<QJsonObject> out;
        for (const QByteArray &line : readFile(record).split('\n')) {
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }

    // Every start the job makes has been exec'd before run() returns (startDetached waits for
    // the exec), so once no process runs the program any more, every start has written its line.
    void waitUntilTheProgramHasEnded() const
    {
        const QByteArray path = QFile::encodeName(target);
        const auto running = [&] {
            // Scans every process's command line for the program's path; a script started through
            // its #! line has that path among the interpreter's arguments, so it shows there.
            for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
                if (cmdline.open(QIODevice::ReadOnly) &&
                    cmdline.readAll().split('\0').contains(path))
                    return true;
            }
            return false;
        };
        // A program still running when waitUntil gives up is reported as a test failure, but the
        // test goes on.
        if (!tests::waitUntil([&] { return !running(); }))
            ADD_FAILURE() << "the started program did not end";
    }

    tests::TempDir folder;
    tests::TempDir downloads;
    tests::TempDir records;
    // The record lives in its own folder, so the listings of the program folder see only the
    // program's own files.
    QString record = records.file(QStringLiteral("starts.jsonl"));
    QString target = folder.file(QStringLiteral("Zelk"));
    tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    // Equal to the download's default version, so a plain download() is the updater's own release,
    // which is accepted when no valid manifest is kept.
    QString ownVersion = QStringLiteral("1.0.0.10"); // the updater's, of the download's release
    QStringList told;
};

TEST_F(UpdaterJobTest, WaitsForTheHeldLockThenReplacesTheProgramAndStartsItOnce)
{
    installOldProgram();
    const QString source = download();
    // Holding this lock stands for a running main window; the job must leave everything untouched
    // while it is held.
    QLockFile mainWindow(folder.file(QStringLiteral("Zelk.lock")));
    ASSERT_TRUE(mainWindow.tryLock(0));

    bool untouchedWhileHeld = false;
    // One second in, while run() is still waiting, the timer records whether anything has changed
    // yet and then releases the lock so the job can go on.
    QTimer::singleShot(1000, [&] {
        untouchedWhileHeld = readFile(target) == program(QStringLiteral("old")) &&
                             QFile::exists(source) && readFile(record).isEmpty();
        mainWindow.unlock();
    });
    // The argument is wrapped in quotes, as a caller may pass it; run() must strip them to find
    // the file.
    EXPECT_EQ(job().run(QLatin1Char('"') + source + QLatin1Char('"')),
              UpdaterJob::Result::Replaced);
    EXPECT_TRUE(untouchedWhileHeld);
    EXPECT_FALSE(mainWindow.isLocked());

    EXPECT_EQ(readFile(target), program(QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    // Neither the download nor its manifest remains in the downloads folder after a replacement.
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(platform::exchange::manifestFileName(source)));
    EXPECT_TRUE(told.isEmpty());

    waitUntilTheProgramHasEnded();
    const QList<QJsonObject> started = starts();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().value("name").toString(), QStringLiteral("new"));
    EXPECT_TRUE(started.first().value("args").toArray().isEmpty());
    // Compared as canonical paths, since the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(started.first().value("cwd").toString()).canonicalPath(),
              QDir(folder.path()).canonicalPath());
    // Nothing but the program and its manifest (and the lock file) is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("Zelk"), QStringLiteral("Zelk.manifest")}));
}

// Regression: the updater installed any validly signed program, an older one too (only the
// main program compared versions, and anyone may start the updater with a file of their
// choice). The floor is the version the kept manifest names when that manifest is of the
// installed bytes, else the updater's own.
TEST_F(UpdaterJobTest, AProgramThatIsNotNewerThanTheInstalledOneIsRefused)
{
    // Which manifest sits beside the installed program: none, one signed for the installed bytes,
    // one signed for bytes that were later overwritten, or one signed under a key the job does not
    // know.
    enum class Kept { None, OfTheInstalledProgram, OfOtherBytes, UnderAnotherKey };
    const struct {
        const char *name;
        Kept kept;
        const char *keptVersion;
        const char *updaterVersion;
        const char *offered;
        bool replaced;
    } cases[] = {
        {"older than the installed", Kept::OfTheInstalledProgram, "1.0.0.10", "1.0.0.9", "1.0.0.9",
         false},
        {"the installed version again", Kept::OfTheInstalledProgram, "1.0.0.10", "1.0.0.10",
         "1.0.0.10", false},
        {"newer than the installed", Kept::OfTheInstalledProgram, "1.0.0.10", "1.0.0.11",
         "1.0.0.11", true},
        {"the installed version outranks an older updater", Kept::OfTheInstalledProgram, "2.0",
         "1.0.0.9", "1.5", false},
        {"no manifest: older than the updater", Kept::None, "", "1.0.0.10", "1.0.0.9", false},
        {"no manifest: the updater's own release", Kept::None, "", "1.0.0.10", "1.0.0.10", true},
        {"a stale manifest does not raise the floor", Kept::OfOtherBytes, "2.0", "1.0.0.10",
         "1.0.0.11", true},
        {"a stale manifest does not lower it", Kept::OfOtherBytes, "1.0.0.1", "1.0.0.10", "1.0.0.9",
         false},
        {"a manifest under another key counts for nothing", Kept::UnderAnotherKey, "1.0.0.1",
         "1.0.0.10", "1.0.0.9", false},
        {"an updater version that is no version", Kept::None, "", "1.0-prova", "9.9", false},
    };
    // The fixture is shared by all cases, so each resets the record, the kept manifest and the
    // messages first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(record);
        QFile::remove(folder.file(QStringLiteral("Zelk.manifest")));
        told.clear();
        const QString keptVersion = QString::fromLatin1(c.keptVersion);
        // The manifest is signed over "another program", and installOldProgram() then overwrites
        // those bytes, so the manifest no longer matches the installed file.
        if (c.kept == Kept::OfOtherBytes) {
            writeFile(target, "another program");
            tools::signer::writeManifest(target, platform::exchange::UpdateKind::Program,
                                         keptVersion, keys.privatePem);
        }
        installOldProgram();
        if (c.kept == Kept::OfTheInstalledProgram || c.kept == Kept::UnderAnotherKey)
            tools::signer::writeManifest(
                target, platform::exchange::UpdateKind::Program, keptVersion,
                c.kept == Kept::UnderAnotherKey ? tools::signer::generateKeyPair().privatePem
                                                : keys.privatePem);
        // job() reads ownVersion, so this sets the floor used whenever no valid manifest applies.
        ownVersion = QString::fromLatin1(c.updaterVersion);
        const QString source = download(true, QString::fromLatin1(c.offered));

        EXPECT_EQ(job().run(source),
                  c.replaced ? UpdaterJob::Result::Replaced : UpdaterJob::Result::Failed);
        EXPECT_EQ(readFile(target),
                  program(c.replaced ? QStringLiteral("new") : QStringLiteral("old")));
        if (c.replaced) {
            EXPECT_TRUE(told.isEmpty());
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().startsWith(
                QStringLiteral("La nuova versione di Zelk non è stata installata.")))
                << qPrintable(told.first());
            // The refusal must name the version that was offered.
            EXPECT_TRUE(told.first().contains(QString::fromLatin1(c.offered)))
                << qPrintable(told.first());
        }
        // Exactly one start is recorded either way: the new program after a replacement, the old
        // one after a refusal.
        waitUntilTheProgramHasEnded();
        ASSERT_EQ(starts().size(), 1);
        // The download and its manifest are removed so the next case starts from a clean downloads
        // folder.
        QFile::remove(source);
        QFile::remove(platform::exchange::manifestFileName(source));
    }
}

// What the updater installs keeps its signed manifest beside it: the next run knows the
// installed version, and the same version offered again is no update.
TEST_F(UpdaterJobTest, TheInstalledProgramsManifestRefusesItsOwnVersionNextTime)
{
    installOldProgram();
    ASSERT_EQ(job().run(download(true, QStringLiteral("1.0.0.10"))), UpdaterJob::Result::Replaced);
    waitUntilTheProgramHasEnded();
    // The job must have kept the download's signed manifest beside the program, naming 1.0.0.10.
    EXPECT_EQ(platform::exchange::installedVersion(target, platform::exchange::UpdateKind::Program,
                                                   keys.publicKey),
              std::optional<QString>(QStringLiteral("1.0.0.10")));

    EXPECT_EQ(job().run(download(true, QStringLiteral("1.0.0.10"))), UpdaterJob::Result::Failed);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("non è più recente di quella installata")))
        << qPrintable(told.first());
    waitUntilTheProgramHasEnded();

    told.clear();
    EXPECT_EQ(job().run(download(true, QStringLiteral("1.0.0.11"))), UpdaterJob::Result::Replaced);
    EXPECT_TRUE(told.isEmpty());
    waitUntilTheProgramHasEnded();
    EXPECT_EQ(platform::exchange::installedVersion(target, platform::exchange::UpdateKind::Program,
                                                   keys.publicKey),
              std::optional<QString>(QStringLiteral("1.0.0.11")));
}

// A download that cannot be put in place must leave a runnable program behind.
TEST_F(UpdaterJobTest, AFailedReplacementKeepsTheOldProgramTellsTheUserAndStartsIt)
{
    // Each case produces the argument given to run(); every case must fail, keep the old program
    // and start it.
    const struct {
        const char *name;
        std::function<QString(UpdaterJobTest &)> argument;
    } cases[] = {
        {"missing download", [](UpdaterJobTest &t) { return t.downloads.file("manca"); }},
        {"no argument", [](UpdaterJobTest &) { return QString(); }},
        {"signature of another key", [](UpdaterJobTest &t) { return t.download(false); }},
        {"changed after signing",
         [](UpdaterJobTest &t) {
             // Bytes are appended after signing, so the file no longer matches its manifest.
             const QString path = t.download();
             QFile file(path);
             file.open(QIODevice::Append);
             file.write("\nimport shutil\n");
             return path;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(record);
        told.clear();
        installOldProgram();
        const QString argument = c.argument(*this);
        EXPECT_EQ(job().run(argument), UpdaterJob::Result::Failed);
        EXPECT_EQ(readFile(target), program(QStringLiteral("old")));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().startsWith(
            QStringLiteral("La nuova versione di Zelk non è stata installata.")));
        // The old program is started once and without arguments, so the user is left with a
        // running program.
        const QList<QJsonObject> started = starts();
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.first().value("name").toString(), QStringLiteral("old"));
        EXPECT_TRUE(started.first().value("args").toArray().isEmpty());
        // Only the program remains in its folder: no manifest and no partial copy after a failure.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Zelk")});
    }
}

// Regression: a main program that never let its lock go kept the always-on-top wait window up
// for ever, with nothing its user could do.
TEST_F(UpdaterJobTest, AfterTenMinutesTheWaitOffersAnnullaWhichLeavesTheInstalledProgram)
{
    installOldProgram();
    const QString source = download();
    QLockFile mainWindow(folder.file(QStringLiteral("Zelk.lock")));
    ASSERT_TRUE(mainWindow.tryLock(0));

    // A fake clock: each call adds 30 seconds, so ten minutes are reached on the twentieth look.
    qint64 now = 0;
    std::optional<qint64> toldAt;
    int askedAfterTold = 0;
    UpdaterJob::Settings settings;
    settings.programFolder = folder.path();
    settings.publicKey = keys.publicKey;
    // A zero poll interval lets the loop make its looks without real waiting.
    settings.pollIntervalMs = 0;
    settings.settleMs = 0;
    settings.clock = [&now] { return now += 30 * 1000; }; // half a minute per look
    // The first callback runs when the limit is shown and records the fake time; the second is
    // asked whether Annulla was pressed and answers yes on its third call.
    UpdaterJob job(settings, [this](const QString &message) { told << message; },
                   {[&] { toldAt = now; },
                    [&] {
                        EXPECT_TRUE(toldAt.has_value())
                            << "Annulla is offered only after the limit";
                        return ++askedAfterTold == 3; // pressed a little later
                    }});

    EXPECT_EQ(job.run(source), UpdaterJob::Result::Cancelled);

    ASSERT_TRUE(toldAt.has_value());
    // With 30-second steps the limit must be noticed at ten minutes or within the following
    // minute.
    EXPECT_GE(*toldAt, 10 * 60 * 1000);
    EXPECT_LT(*toldAt, 11 * 60 * 1000);
    EXPECT_EQ(askedAfterTold, 3);
    EXPECT_EQ(readFile(target), program(QStringLiteral("old")));
    // Cancelling must leave the running program's lock held.
    EXPECT_TRUE(mainWindow.isLocked()) << "the running program's lock is not touched";
    // A cancel is not reported to the user as a failed installation.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(readFile(record).isEmpty()) << "nothing is started";
}

// The administrator's alternative to a program folder the agency's group may write (where
// any member can replace the program the others run): a folder only root writes, new
// versions installed with the package. The program's own update, run by a seat's user, then
// stops with its message and the installed program stays.
TEST_F(UpdaterJobTest, AProgramFolderOnlyRootWritesStopsTheUpdateAndKeepsTheInstalledProgram)
{
    installOldProgram();
    const QString source = download();
    // Mode 0755 lets the user nobody read and run these but not write them.
    for (const QString &path : {folder.path(), downloads.path(), target})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    // The record folder stays writable by everyone, so a program started as the seat's user can
    // still append its line.
    ASSERT_EQ(::chmod(QFile::encodeName(records.path()).constData(), 0777), 0);
    // SeatUser needs root, so this is checked before switching.
    ASSERT_EQ(::geteuid(), 0u) << "the tests run as root";

    // A seat's user ("nobody"), for the job only.
    const UpdaterJob::Result result = [&] {
        // The seat's identity holds only inside this lambda, so the checks below run as root
        // again.
        const tests::SeatUser seat;
        return job().run(source);
    }();

    EXPECT_EQ(result, UpdaterJob::Result::Failed);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(
        QStringLiteral("La nuova versione di Zelk non è stata installata.")))
        << qPrintable(told.first());
    EXPECT_EQ(readFile(target), program(QStringLiteral("old")));
    // No manifest and no copy of the download were left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Zelk")});
}

TEST(UpdaterJob, QuotesAroundTheArgumentAreDropped)
{
    // A pair of enclosing quotes is removed; the spaces inside are kept.
    EXPECT_EQ(UpdaterJob::unquoted(QStringLiteral("\"/tmp/a b/Zelk 2\"")),
              QStringLiteral("/tmp/a b/Zelk 2"));
    EXPECT_EQ(UpdaterJob::unquoted(QStringLiteral("/tmp/a b/Zelk 2")),
              QStringLiteral("/tmp/a b/Zelk 2"));
    // A lone quote is not an enclosing pair and stays as it is.
    EXPECT_EQ(UpdaterJob::unquoted(QStringLiteral("\"")), QStringLiteral("\""));
}

// The built updater, started by hand without the path of a new version, has nothing to do.
TEST(UpdateExecutable, WithoutItsArgumentItEndsAtOnceAndTouchesNothing)
{
    tests::TempDir folder;
    const QString updater = folder.file(QStringLiteral("Update"));
    // The built updater runs from a copy beside a placeholder program file, so the test can check
    // that this file is left untouched.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(tests::kUpdaterPath), updater));
    writeFile(folder.file(QStringLiteral("Zelk")), "old");
    QProcess process;
    process.start(updater, {});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Without an argument it prints its usage on standard error and still exits with code 0.
    EXPECT_TRUE(process.readAllStandardError().contains("Uso: Update"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Zelk"))), QByteArray("old"));
}

} // namespace
