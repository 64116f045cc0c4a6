/*
 * Tests UpdateCheck run by run against the fake exchange server. Database scripts are announced,
 * downloaded with their manifests, verified and executed in turn while AGG_DB rises; a newer
 * program has its updater installed into the program folder and started on the downloaded program.
 * Each test reads the outcome from messages(), commandNames(), the files and the database. The
 * cases cover what each Mode says or keeps quiet, manifests that must refuse a wrong key, kind,
 * number or version, and server file names that must not choose a destination. They also cover the
 * failure log, unreachable servers, a build without a usable key, and Annulla.
 */
#include "tests/desk/updates/UpdateCheckFixture.h"

#include "tests/desk/updates/AnnullaPresser.h"

#include "desk/common/TFormTransazioneRemota.h"
#include "desk/updates/ExchangeServices.h"
#include "platform/exchange/SignatureCheck.h"
#include "platform/exchange/UpdateManifest.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "BuildSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

using desk::updates::UpdateCheck;
using platform::exchange::UpdateKind;
using Mode = desk::updates::UpdateCheck::Mode;
using Outcome = desk::updates::UpdateCheck::Outcome;
using tests::ExchangeScript;

using tests::readFile;
using tests::writeFile;

namespace {

const QString kNothingNew = QStringLiteral("Nessun aggiornamento disponibile");

// The prompt shown for script n before it is downloaded.
QString announced(int n)
{
    return QStringLiteral("E` disponibile su Internet l'aggiornamento del Database di Zelk n° %1. "
                          "Premere Ok per scaricarlo.")
        .arg(n);
}

QString done(int n)
{
    return QStringLiteral("Aggiornamento del Database n° %1 effettuato!").arg(n);
}

const QString kNewVersion = QStringLiteral(
    "E` disponibile su Internet una nuova versione di Zelk.\r\rDopo che la nuova versione sarà "
    "stata scaricata, il programma si riavvierà automaticamente.\r\rPremere OK per procedere.");

// A script that adds a column and raises AGG_DB to n.
QByteArray raisingScript(int n)
{
    // PROVA_n lets a test see through columnExists that this very script ran, not just that the
    // number moved.
    return QStringLiteral("/* aggiornamento n° %1 */\n"
                          "alter table OPZIONI add PROVA_%1 integer;\n"
                          "update OPZIONI set AGG_DB = %1 where ID = 0;\n")
        .arg(n)
        .toLatin1();
}

class UpdateCheckTest : public tests::UpdateCheckFixture {
protected:
    // The server of a database at `from` with scripts up to `to` and no new program.
    ExchangeScript databaseServer(int to)
    {
        ExchangeScript script;
        // Answering with the check's own version means no new program, so only the database step
        // follows.
        script.reply(QStringLiteral("VersioneCorrente"), {QStringLiteral("0|") + kOwnVersion});
        script.reply(QStringLiteral("LeggiAggiornamentiDB"), {QStringLiteral("0|%1").arg(to)});
        return script;
    }
    // Answers ScaricaAggiornamentiDB|after| with the name of script after+1 and serves that file
    // signed as that number: after 5 gives aggiornamenti/agg_6.sql signed as Script "6".
    void offerScript(ExchangeScript &script, int after, const QByteArray &text,
                     Signature signature = Signature::Good)
    {
        const QString name = QStringLiteral("aggiornamenti/agg_%1.sql").arg(after + 1);
        script.reply(QStringLiteral("ScaricaAggiornamentiDB|%1|").arg(after),
                     {QStringLiteral("0|") + name});
        serve(script, name, text, {UpdateKind::Script, QString::number(after + 1)}, signature);
    }
};

TEST_F(UpdateCheckTest, NothingNewIsReportedFromTheMenuOnlyAndOnce)
{
    // AGG_DB equals the server's 5, so there is nothing to fetch in any mode.
    setAggDb(5);
    start(databaseServer(5));
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    EXPECT_EQ(messages(), QStringList{kNothingNew});
    EXPECT_EQ(prompter.last().title, QString::fromLatin1(kCaption));
    // BeforeWindow is as silent as AtStart: the list still holds the menu's single message.
    EXPECT_EQ(run(Mode::BeforeWindow), Outcome::Done);
    EXPECT_EQ(messages(), QStringList{kNothingNew});
    // Every run starts with the same two commands; mid(0, 2) checks those of the first run.
    EXPECT_EQ(peer->commands().mid(0, 2), (QStringList{QStringLiteral("VersioneCorrente|1.0.0.0|"),
                                                       QStringLiteral("LeggiAggiornamentiDB|5|")}));
}

TEST_F(UpdateCheckTest, ScriptsRunOneAfterTheOtherUpToTheServersNumber)
{
    setAggDb(5);
    ExchangeScript script = databaseServer(7);
    // A chain: the script after 5 is 6 and the one after 6 is 7, and each is asked for only once
    // the previous one has raised AGG_DB.
    offerScript(script, 5, raisingScript(6));
    offerScript(script, 6, raisingScript(7));
    start(script);
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_EQ(aggDb(), 7);
    EXPECT_TRUE(columnExists(QStringLiteral("OPZIONI"), QStringLiteral("PROVA_6")));
    EXPECT_TRUE(columnExists(QStringLiteral("OPZIONI"), QStringLiteral("PROVA_7")));
    EXPECT_EQ(messages(), (QStringList{announced(6), done(6), announced(7), done(7)}));
    // Each RiceviFile carries the local target as its third field, which varies per run, so the
    // expected list takes it from the peer's own record.
    EXPECT_EQ(peer->commands(),
              (QStringList{QStringLiteral("VersioneCorrente|1.0.0.0|"),
                           QStringLiteral("LeggiAggiornamentiDB|5|"),
                           QStringLiteral("ScaricaAggiornamentiDB|5|"),
                           QStringLiteral("RiceviFile|aggiornamenti/agg_6.sql|") +
                               peer->commands().at(3).section('|', 2, 2) + "|",
                           QStringLiteral("RiceviFile|aggiornamenti/agg_6.sql.manifest|") +
                               peer->commands().at(4).section('|', 2, 2) + "|",
                           QStringLiteral("ScaricaAggiornamentiDB|6|"),
                           QStringLiteral("RiceviFile|aggiornamenti/agg_7.sql|") +
                               peer->commands().at(6).section('|', 2, 2) + "|",
                           QStringLiteral("RiceviFile|aggiornamenti/agg_7.sql.manifest|") +
                               peer->commands().at(7).section('|', 2, 2) + "|"}));
    // Downloaded into a private folder and removed after use.
    const QString local = peer->commands().at(3).section('|', 2, 2);
    EXPECT_TRUE(local.startsWith(downloads.path() + "/")) << qPrintable(local);
    EXPECT_TRUE(local.endsWith(QStringLiteral("/agg_6.sql")));
    // No subfolder is left under downloads once the check is over.
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(UpdateCheckTest, AScriptWhoseSignatureDoesNotVerifyRunsNothing)
{
    // Both a manifest signed with another key and no manifest at all must leave the script
    // unexecuted.
    for (const Signature signature : {Signature::WrongKey, Signature::None}) {
        SCOPED_TRACE(int(signature));
        setAggDb(5);
        ExchangeScript script = databaseServer(7);
        offerScript(script, 5, raisingScript(6), signature);
        start(script);
        // Prompts build up over the loop's passes, so only those from this pass are compared.
        const std::size_t before = prompter.prompts().size();
        EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
        EXPECT_EQ(aggDb(), 5);
        EXPECT_FALSE(columnExists(QStringLiteral("OPZIONI"), QStringLiteral("PROVA_6")));
        // The script is still announced before the download; a failed check afterwards adds no
        // message.
        EXPECT_EQ(messages().mid(int(before)), QStringList{announced(6)});
        // A failed check ends the loop: the script after 6 is never asked for.
        EXPECT_FALSE(peer->commands().contains(QStringLiteral("ScaricaAggiornamentiDB|6|")));
    }
}

// A script that leaves AGG_DB where it was would come again and again: it runs once, and
// the user hears of it once, also when a later loop of the same check comes to it.
TEST_F(UpdateCheckTest, AScriptThatDoesNotRaiseTheNumberRunsOnceAndIsReportedOnce)
{
    setAggDb(5);
    ExchangeScript script = databaseServer(7);
    // The script bumps AUTO_FORM and leaves AGG_DB at 5, so the same ScaricaAggiornamentiDB|5|
    // would come next.
    offerScript(script, 5,
                "update OPZIONI set AUTO_FORM = coalesce(AUTO_FORM, 0) + 1 where ID = 0;\n");
    start(script);
    const int before = option(QStringLiteral("AUTO_FORM")).toInt();
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    EXPECT_EQ(option(QStringLiteral("AUTO_FORM")).toInt(), before + 1);
    EXPECT_EQ(aggDb(), 5);
    // Announcement, completion, then one warning that the number is still 5.
    ASSERT_EQ(messages().size(), 3) << qPrintable(messages().join("\n--\n"));
    EXPECT_EQ(messages().mid(0, 2), (QStringList{announced(6), done(6)}));
    EXPECT_TRUE(messages().at(2).startsWith(
        QStringLiteral("Dopo l'aggiornamento del Database n° 6 il Database risulta ancora al "
                       "n° 5")));
    // Asked once, though the server's 7 stays above AGG_DB.
    EXPECT_EQ(peer->commands().count(QStringLiteral("ScaricaAggiornamentiDB|5|")), 1);
}

TEST_F(UpdateCheckTest, FailingStatementsAreSkippedLoggedAndCounted)
{
    setAggDb(5);
    ExchangeScript script = databaseServer(6);
    // The first statement fails because AGG_DB already exists and the second because the table is
    // missing; the third still runs, so AGG_DB reaches 6 and the message counts 2 failures.
    offerScript(script, 5,
                "alter table OPZIONI add AGG_DB integer;\n"
                "alter table NON_ESISTE add X integer;\n"
                "update OPZIONI set AGG_DB = 6 where ID = 0;\n");
    start(script);
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_EQ(aggDb(), 6);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().at(1),
              done(6) + QStringLiteral("\r\r2 istruzioni non sono riuscite e sono state saltate; "
                                       "i dettagli sono nel file «%1».")
                            .arg(logFile));
    const QString log = QString::fromUtf8(readFile(logFile));
    EXPECT_TRUE(log.contains(QStringLiteral("Aggiornamento del Database n° 6"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("riga 1: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("alter table NON_ESISTE add X integer")));
    EXPECT_TRUE(log.contains(QStringLiteral("riga 2: ")));
}

// Regression: the log was appended through a link planted at its name in the shared data
// folder, onto whatever file the link pointed to.
TEST_F(UpdateCheckTest, ALinkPlantedAtTheLogsNameIsNotWrittenThrough)
{
    tests::TempDir outside;
    const QString victim = outside.file(QStringLiteral(".bashrc"));
    tests::writeFile(victim, "del collega");
    // logFile becomes a symbolic link to a file outside the check's folders before the check
    // starts.
    ASSERT_TRUE(QFile::link(victim, logFile));
    setAggDb(5);
    ExchangeScript script = databaseServer(6);
    offerScript(script, 5,
                "alter table NON_ESISTE add X integer;\n"
                "update OPZIONI set AGG_DB = 6 where ID = 0;\n");
    start(script);
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_EQ(aggDb(), 6);
    // The linked file keeps its bytes and the link stays where it was.
    EXPECT_EQ(readFile(victim), QByteArray("del collega"));
    EXPECT_EQ(QFileInfo(logFile).symLinkTarget(), victim);
    // Regression: the box still said the details were in the log, which got nothing.
    ASSERT_EQ(messages().size(), 2);
    // The completion message says the details could not be written, with the reason after the
    // colon.
    EXPECT_TRUE(messages().at(1).startsWith(
        done(6) + QStringLiteral("\r\r1 istruzione non è riuscita ed è stata saltata; i dettagli "
                                 "non si sono potuti scrivere nel file «%1»: ")
                      .arg(logFile)))
        << qPrintable(messages().at(1));
}

TEST_F(UpdateCheckTest, AScriptWithoutStatementsIsNotRunAndEndsTheLoop)
{
    setAggDb(5);
    ExchangeScript script = databaseServer(7);
    // Only a comment, no statements: nothing runs and no completion is shown.
    offerScript(script, 5, "/* nulla */\n");
    start(script);
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    EXPECT_EQ(aggDb(), 5);
    EXPECT_EQ(messages().first(), announced(6));
    EXPECT_FALSE(messages().contains(done(6)));
    // The loop stops rather than asking for the same script again.
    EXPECT_EQ(peer->commands().count(QStringLiteral("ScaricaAggiornamentiDB|5|")), 1);
}

// A file name from the server never chooses where a file goes.
TEST_F(UpdateCheckTest, AServerFileNameThatIsNoSafeLeafIsRefused)
{
    setAggDb(5);
    ExchangeScript script = databaseServer(6);
    // A name whose last part is "..": the check sends no RiceviFile for it and AGG_DB stays at 5.
    script.reply(QStringLiteral("ScaricaAggiornamentiDB|5|"), {"0|aggiornamenti/.."});
    start(script);
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_FALSE(commandNames().contains(QStringLiteral("RiceviFile")));
    EXPECT_EQ(aggDb(), 5);
}

TEST_F(UpdateCheckTest, AnUnreachableServerSkipsEveryStepSilentlyAtStart)
{
    // Commands 1 and 2 both close the connection, so VersioneCorrente and LeggiAggiornamentiDB
    // each fail; the check still tries the second after the first.
    start(ExchangeScript().faultAt(1, QStringLiteral("close")).faultAt(2, QStringLiteral("close")));
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(commandNames(), (QStringList{QStringLiteral("VersioneCorrente"),
                                           QStringLiteral("LeggiAggiornamentiDB")}));
}

TEST_F(UpdateCheckTest, TheWaitWindowStaysForTheWholeCheckAndTheShortModeForTheStartOnly)
{
    setAggDb(5);
    // Delays command 2, LeggiAggiornamentiDB, by 0.5 s so the timer at 150 ms lands inside the
    // check.
    start(
        databaseServer(5).faultAt(2, QStringLiteral("delay"), {{QStringLiteral("seconds"), 0.5}}));
    QPointer<desk::common::TFormTransazioneRemota> seen;
    bool shortMode = false;
    QTimer::singleShot(150, [&] {
        seen = desk::common::FormTransazioneRemota();
        shortMode = link->shortTimeoutMode();
    });
    EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
    // AtStart runs in short time-out mode, and the mode ends with run().
    EXPECT_TRUE(shortMode);
    EXPECT_FALSE(link->shortTimeoutMode());
    // seen was taken during the check; its going null shows the window was freed, not only hidden.
    EXPECT_TRUE(seen.isNull()) << "closed and freed at the end";
    EXPECT_EQ(desk::common::FormTransazioneRemota(), nullptr);
}

class NewVersionTest : public UpdateCheckTest {
protected:
    // The fake updater writes its arguments and working folder to `record` and ends.
    QByteArray fakeUpdater() const
    {
        // The record path goes in as a JSON string literal, which Python also reads as a string:
        // mid(1) and chopped(1) cut the array's brackets, leaving the quoted, escaped path.
        return "#!/usr/bin/python3\n"
               "import json, os, sys\n"
               "json.dump({'args': sys.argv[1:], 'cwd': os.getcwd()}, open(" +
               QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
               ", 'w'))\n";
    }
    ExchangeScript newVersionServer(Signature updater, Signature program)
    {
        setAggDb(5);
        ExchangeScript script;
        script.reply(QStringLiteral("VersioneCorrente"), {"0|1.0.0.10"});
        script.reply(QStringLiteral("LeggiAggiornamentiDB"), {"0|7"});
        offerScript(script, 5, raisingScript(6));
        offerScript(script, 6, raisingScript(7));
        script.reply(QStringLiteral("NuovoUpdate"), {"0|dist\\Update.exe"});
        script.reply(QStringLiteral("NuovaVersione"), {"0|dist\\Zelk 1.0.0.10"});
        serve(script, QStringLiteral("dist\\Update.exe"), fakeUpdater(),
              {UpdateKind::Updater, QStringLiteral("1.0.0.10")}, updater);
        serve(script, QStringLiteral("dist\\Zelk 1.0.0.10"), "the new program",
              {UpdateKind::Program, QStringLiteral("1.0.0.10")}, program);
        return script;
    }
    QJsonObject waitForRecord() const
    {
        QJsonObject object;
        // Polls for up to 20000 ms: the updater is a separate process and writes its record some
        // time later.
        tests::waitUntil(
            [&] {
                object = QJsonDocument::fromJson(readFile(record)).object();
                return !object.isEmpty();
            },
            20000);
        return object;
    }

    // Kept in `served`, apart from the program and download folders.
    QString record = served.file(QStringLiteral("updater-run.json"));
};

TEST_F(NewVersionTest, PendingScriptsRunSilentlyThenTheUpdaterStartsWithTheDownload)
{
    start(newVersionServer(Signature::Good, Signature::Good));
    EXPECT_EQ(run(Mode::AtStart), Outcome::UpdaterStarted);
    // The new-version prompt is the only message; the pending scripts run without being announced.
    EXPECT_EQ(messages(), QStringList{kNewVersion});
    // Both scripts ran before the updater was started.
    EXPECT_EQ(aggDb(), 7);

    const QString installed = programFolder.file(QStringLiteral("Update"));
    EXPECT_EQ(readFile(installed), fakeUpdater());
    EXPECT_TRUE(QFileInfo(installed).isExecutable());

    const QJsonObject run = waitForRecord();
    ASSERT_FALSE(run.isEmpty()) << "the updater did not run";
    // Compared as canonical paths, since a temporary folder may be reached through a link.
    EXPECT_EQ(QDir(run.value("cwd").toString()).canonicalPath(),
              QDir(programFolder.path()).canonicalPath());
    const QJsonArray args = run.value("args").toArray();
    ASSERT_EQ(args.size(), 1);
    const QString program = args.at(0).toString();
    EXPECT_TRUE(program.startsWith(downloads.path() + "/")) << qPrintable(program);
    EXPECT_TRUE(program.endsWith(QStringLiteral("/Zelk 1.0.0.10")));
    EXPECT_EQ(readFile(program), QByteArray("the new program"));
    // The program's manifest is downloaded beside it.
    EXPECT_TRUE(QFileInfo::exists(platform::exchange::manifestFileName(program)))
        << "the updater checks it again";
    // After the database step each file is fetched together with its manifest: NuovoUpdate, two
    // RiceviFile, NuovaVersione, two RiceviFile.
    EXPECT_EQ(commandNames().mid(commandNames().indexOf(QStringLiteral("NuovoUpdate"))),
              (QStringList{QStringLiteral("NuovoUpdate"), QStringLiteral("RiceviFile"),
                           QStringLiteral("RiceviFile"), QStringLiteral("NuovaVersione"),
                           QStringLiteral("RiceviFile"), QStringLiteral("RiceviFile")}));
}

TEST_F(NewVersionTest, ANewProgramWithoutAValidSignatureStartsNothingAndTheDatabaseStepRuns)
{
    // Pairs of {updater, program} signatures, each with one side that does not verify.
    const Signature cases[][2] = {{Signature::Good, Signature::WrongKey},
                                  {Signature::WrongKey, Signature::Good},
                                  {Signature::None, Signature::Good}};
    for (const auto &c : cases) {
        // The trace is updater*10 + program: {Good, WrongKey} gives 0*10 + 1 = 1.
        SCOPED_TRACE(int(c[0]) * 10 + int(c[1]));
        start(newVersionServer(c[0], c[1]));
        EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
        EXPECT_FALSE(QFileInfo::exists(programFolder.file(QStringLiteral("Update"))));
        EXPECT_EQ(aggDb(), 7);
        // Each pass starts a new peer, so the count of 2 is for this run alone.
        EXPECT_EQ(commandNames().count(QStringLiteral("LeggiAggiornamentiDB")), 2);
        EXPECT_EQ(messages().last(), kNewVersion) << "nothing announced after the new version";
    }
    // No download folder survives any of the three runs.
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record));
}

TEST_F(NewVersionTest, TheMainWindowClosesOnceTheCheckThatStartedTheUpdaterIsOver)
{
    // Keeps the application running when the main window closes, so the test can go on.
    QApplication::setQuitOnLastWindowClosed(false);
    start(newVersionServer(Signature::Good, Signature::Good));
    QWidget mainWindow;
    mainWindow.setWindowTitle(QString::fromLatin1(kCaption));
    mainWindow.show();
    desk::updates::ExchangeServices services(mainWindow, db.db(),
                                             {programFolder.path(), downloads.path(),
                                              QString::fromLatin1(kOwnVersion), build::scrambleKey,
                                              keys.publicKey});
    // The check returns false; the window is still shown until control goes back to the event
    // loop.
    EXPECT_FALSE(services.checkForUpdates(Mode::FromMenu)) << "the caller opens nothing";
    EXPECT_TRUE(mainWindow.isVisible()) << "closed after the check, not inside it";
    // This turn of the event loop, after the check has returned, closes the window.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainWindow.isVisible());
    const QJsonObject run = waitForRecord();
    ASSERT_FALSE(run.isEmpty()) << "the updater did not run";
    // The download lies in the user's private folder, which the fake updater leaves alone.
    const QString program = run.value("args").toArray().at(0).toString();
    ASSERT_TRUE(program.contains(QStringLiteral("/check-"))) << qPrintable(program);
    // The download lies outside the test's temporary folders, so the test removes its folder
    // itself.
    QDir(QFileInfo(program).absolutePath()).removeRecursively();
}

TEST_F(NewVersionTest, AnOlderOrEqualServerVersionIsNoNewVersion)
{
    // The same version, the same version with fewer parts, an older one, an empty one, and a
    // non-zero reply code each mean no new version.
    for (const char *server : {"0|1.0.0.0", "0|1.0.0", "0|0.9.9.9", "0|", "3|2.0"}) {
        SCOPED_TRACE(server);
        ExchangeScript script;
        script.reply(QStringLiteral("VersioneCorrente"), {QString::fromLatin1(server)});
        script.reply(QStringLiteral("LeggiAggiornamentiDB"), {"0|0"});
        start(script);
        const std::size_t before = prompter.prompts().size();
        EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
        EXPECT_EQ(messages().mid(int(before)), QStringList{kNothingNew});
        EXPECT_FALSE(commandNames().contains(QStringLiteral("NuovoUpdate")));
    }
}

// A reply's "|" once chose the local file of "RiceviFile": nothing is written outside the
// check's own folder, whatever the server names.
TEST_F(NewVersionTest, AServerNameWithBarsWritesNothingOutsideTheDownloadFolder)
{
    tests::TempDir home;
    const QString victim = home.file(QStringLiteral(".bashrc"));
    const QString program = programFolder.file(QStringLiteral("Zelk"));
    writeFile(victim, "old shell settings");
    writeFile(program, "installed program");
    const struct {
        const char *command;
        QString reply;
    } cases[] = {
        {"ScaricaAggiornamentiDB", QStringLiteral("0|x|") + victim + QStringLiteral("|/agg_6.sql")},
        {"NuovoUpdate", QStringLiteral("0|x|") + program + QStringLiteral("|")},
        {"NuovaVersione", QStringLiteral("0|x|") + program + QStringLiteral("|")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        ExchangeScript script = newVersionServer(Signature::Good, Signature::Good);
        script.reply(QString::fromLatin1(c.command), {c.reply});
        // A real file named x is served, so a request for it would be answered.
        serve(script, QStringLiteral("x"), "server bytes", {UpdateKind::Program, "1.0.0.10"});
        start(script);
        run(Mode::FromMenu);
        EXPECT_EQ(readFile(victim), QByteArray("old shell settings"));
        EXPECT_EQ(readFile(program), QByteArray("installed program"));
        // Whatever the reply held, no RiceviFile names x followed by a local field.
        for (const QString &command : peer->commands())
            EXPECT_FALSE(command.startsWith(QStringLiteral("RiceviFile|x|")))
                << qPrintable(command);
    }
}

// A signature once bound only the bytes: a signed file served as something else or an
// older program was installed and started.
TEST_F(NewVersionTest, AManifestOfAnotherKindOrAnOlderVersionInstallsNothing)
{
    // Each case serves one file again with a valid signature, but with a manifest naming the wrong
    // kind or a version not above 1.0.0.0.
    const struct {
        const char *name;
        const char *serverFile; // the file whose manifest is replaced
        Signed as;
    } cases[] = {
        {"script as updater", "dist\\Update.exe", {UpdateKind::Script, "6"}},
        {"script as program", "dist\\Zelk 1.0.0.10", {UpdateKind::Script, "6"}},
        {"program as updater", "dist\\Update.exe", {UpdateKind::Program, "1.0.0.10"}},
        {"older updater", "dist\\Update.exe", {UpdateKind::Updater, "0.9"}},
        {"older program", "dist\\Zelk 1.0.0.10", {UpdateKind::Program, "0.9.9"}},
        {"same program", "dist\\Zelk 1.0.0.10", {UpdateKind::Program, "1.0.0.0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeScript script = newVersionServer(Signature::Good, Signature::Good);
        const QString serverFile = QString::fromLatin1(c.serverFile);
        // Served again under the same server name, this time with `as` in its manifest.
        serve(script, serverFile,
              serverFile.contains(QStringLiteral("Update")) ? fakeUpdater() : "an old program",
              c.as);
        start(script);
        EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
        EXPECT_FALSE(QFileInfo::exists(programFolder.file(QStringLiteral("Update"))));
        // A refused new program still leaves both scripts run.
        EXPECT_EQ(aggDb(), 7) << "the database step runs as before";
    }
    EXPECT_FALSE(QFileInfo::exists(record)) << "nothing was started";
}

// An old signed script ran again as the next number, or a signed file of another kind ran as
// a script.
TEST_F(UpdateCheckTest, AScriptManifestOfAnotherNumberOrKindRunsNothing)
{
    const QByteArray replay = "alter table OPZIONI add RIPETUTO integer;\n"
                              "update OPZIONI set AGG_DB = 6 where ID = 0;\n";
    // Numbers 5 and 7 are scripts other than the expected 6; Program and Updater carry the right
    // number but the wrong kind.
    const Signed cases[] = {{UpdateKind::Script, "5"},
                            {UpdateKind::Script, "7"},
                            {UpdateKind::Program, "6"},
                            {UpdateKind::Updater, "6"}};
    for (const Signed &as : cases) {
        SCOPED_TRACE(qPrintable(as.identity));
        setAggDb(5);
        ExchangeScript script = databaseServer(6);
        offerScript(script, 5, replay);
        // Serves agg_6.sql again with a manifest naming `as` in place of Script "6".
        serve(script, QStringLiteral("aggiornamenti/agg_6.sql"), replay, as);
        start(script);
        EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
        EXPECT_EQ(aggDb(), 5);
        EXPECT_FALSE(columnExists(QStringLiteral("OPZIONI"), QStringLiteral("RIPETUTO")));
    }
}

// A build without its key announced every script at every start, then did nothing.
TEST_F(UpdateCheckTest, ABuildWithoutItsKeyOffersNothingAndSaysSoFromTheMenu)
{
    // An empty key and bytes that are no key both leave the check unable to verify.
    for (const QByteArray &key : {QByteArray(), QByteArray("not a key")}) {
        SCOPED_TRACE(key.constData());
        // run() reads publicKey each time, so the change applies from the next run.
        publicKey = key;
        setAggDb(5);
        ExchangeScript script = databaseServer(6);
        offerScript(script, 5, raisingScript(6));
        start(script);
        const int before = int(prompter.prompts().size());
        EXPECT_EQ(run(Mode::AtStart), Outcome::Done);
        EXPECT_EQ(run(Mode::BeforeWindow), Outcome::Done);
        EXPECT_EQ(messages().mid(before), QStringList());
        EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
        // Across the three runs, only the menu run shows a message.
        ASSERT_EQ(messages().mid(before).size(), 1);
        EXPECT_TRUE(messages().last().contains(QStringLiteral("non può verificare")))
            << qPrintable(messages().last());
        EXPECT_FALSE(commandNames().contains(QStringLiteral("RiceviFile")));
        EXPECT_EQ(aggDb(), 5);
    }
}

// "Nessun aggiornamento disponibile" was said when no server could be reached.
TEST_F(UpdateCheckTest, AnUnreachableServerIsSaidSoFromTheMenu)
{
    start(ExchangeScript().faultAt(1, QStringLiteral("close")).faultAt(2, QStringLiteral("close")));
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_NE(messages().first(), kNothingNew);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("non è raggiungibile")))
        << qPrintable(messages().first());

    // No server listening at all.
    writeFile(programFolder.file(QStringLiteral("Setup.ini")),
              "[Connessione]\r\nHost=127.0.0.1\r\nPort=1\r\nTimeOut=2000\r\n");
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("non è raggiungibile")));
}

// A check the user breaks off with "Annulla" says nothing (neither "nothing new" nor "not
// reachable") and asks the server nothing more.
TEST_F(UpdateCheckTest, ACheckBrokenOffWithAnnullaSaysNothingAndAsksNoMore)
{
    ExchangeScript script = databaseServer(7);
    // VersioneCorrente stalls 20 s, so the check is still waiting on its first command when
    // Annulla is pressed.
    script.faultOn(QStringLiteral("VersioneCorrente"), 1, QStringLiteral("stall"),
                   {{QStringLiteral("seconds"), 20}});
    start(script);
    setAggDb(5);
    const tests::AnnullaPresser user([&] { return peer->commandCount() >= 1; });
    EXPECT_EQ(run(Mode::FromMenu), Outcome::Done);
    ASSERT_TRUE(user.pressed());
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    // After Annulla the check sends nothing further, not even LeggiAggiornamentiDB.
    EXPECT_EQ(commandNames(), QStringList{QStringLiteral("VersioneCorrente")});
    EXPECT_EQ(aggDb(), 5);
}

} // namespace
