/*
 * Checks the backup from plan to restore. BackupPlan turns the program folder, the database
 * connection and the photo folder into copy jobs with distinct target names, and finds a backup
 * folder inside or around a source. FolderCopy copies a tree keeping links, times and modes,
 * leaving out the excluded files and listing unreadable ones. BackupRun runs the jobs into a
 * backup folder, writes the database backup that gbak then restores here, and calls three
 * callbacks: ask after a failed folder, report a failed folder, count a step. Some cases run as a
 * seat user or under a 022 umask.
 */
#include "tests/desk/options/OptionsFixture.h"

#include "desk/options/BackupPlan.h"
#include "desk/options/BackupRun.h"
#include "desk/options/FolderCopy.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/filesecurity/Accounts.h"
#include "tests/support/SeatUser.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UmaskScope.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace desk::options;
using tests::modeOf;

namespace {

// The ASSERT ends only this helper, so a test goes on with the file missing.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

platform::db::ConnectionSettings databaseAt(const QString &path)
{
    // Connection settings for the given path, with the fixed credentials the test databases use.
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

gid_t groupOf(const QString &path)
{
    struct stat status {};
    // A failed stat gives gid_t(-1), which matches no group that is looked up, so the comparison
    // fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_gid : gid_t(-1);
}

// ---------------------------------------------------------------------------------------------

TEST(BackupPlan, DatabaseFolderWithoutServerPrefix)
{
    // The result has no "host:" or "host/port:" prefix and no file name; the Windows form keeps
    // its backslashes, so "ufficio/3051:C:\Zelk\ZELK.FDB" gives "C:\Zelk".
    EXPECT_EQ(BackupPlan::databaseFolder(QStringLiteral("/srv/zelk/Zelk.fdb")),
              QStringLiteral("/srv/zelk"));
    EXPECT_EQ(BackupPlan::databaseFolder(QStringLiteral("localhost:/srv/zelk/Zelk.fdb")),
              QStringLiteral("/srv/zelk"));
    EXPECT_EQ(BackupPlan::databaseFolder(QStringLiteral("ufficio/3051:C:\\Zelk\\ZELK.FDB")),
              QStringLiteral("C:\\Zelk"));
}

TEST(BackupPlan, ProgramFolderHoldingTheDatabaseIsCopiedOnceWithItsBackup)
{
    tests::TempDir root;
    const QString program = root.file(QStringLiteral("Zelk"));
    writeFile(program + QStringLiteral("/Zelk.fdb"), "live");
    QDir().mkpath(program + QStringLiteral("/Foto"));
    // The database lies in the program folder, and the photos inside it, so one job covers all
    // three: it carries withDatabase and is named after the folder, and the backup takes the
    // database's base name with .fbk.
    const BackupPlan plan({program, databaseAt(program + QStringLiteral("/Zelk.fdb")),
                           program + QStringLiteral("/Foto")});
    ASSERT_EQ(plan.jobs().size(), 1);
    EXPECT_TRUE(plan.jobs().at(0).withDatabase);
    EXPECT_EQ(plan.jobs().at(0).targetName, QStringLiteral("Zelk"));
    EXPECT_EQ(plan.databaseBackupName(), QStringLiteral("Zelk.fbk"));
    // The live file is given canonically, the form FolderCopy's exclusion list uses.
    EXPECT_EQ(plan.liveDatabaseFile(),
              QFileInfo(program + QStringLiteral("/Zelk.fdb")).canonicalFilePath());
}

// Two folders of the same name would land in one place, the second copy replacing the first.
TEST(BackupPlan, FoldersOfTheSameNameGetDistinctTargets)
{
    tests::TempDir root;
    const QString program = root.file(QStringLiteral("opt/zelk"));
    const QString data = root.file(QStringLiteral("var/zelk"));
    const QString photos = root.file(QStringLiteral("foto/zelk"));
    for (const QString &folder : {program, data, photos})
        QDir().mkpath(folder);
    // All three folders are named "zelk". The suffixes _2 and _3 follow the order program,
    // database folder, photos, and only the database folder's job carries withDatabase.
    const BackupPlan plan({program, databaseAt(data + QStringLiteral("/Zelk.fdb")), photos});
    ASSERT_EQ(plan.jobs().size(), 3);
    EXPECT_EQ(plan.jobs().at(0).targetName, QStringLiteral("zelk"));
    EXPECT_EQ(plan.jobs().at(1).targetName, QStringLiteral("zelk_2"));
    EXPECT_EQ(plan.jobs().at(2).targetName, QStringLiteral("zelk_3"));
    EXPECT_FALSE(plan.jobs().at(0).withDatabase);
    EXPECT_TRUE(plan.jobs().at(1).withDatabase);
}

TEST(BackupPlan, RemoteDatabaseIsBackedUpWithoutALocalFolder)
{
    tests::TempDir root;
    QDir().mkpath(root.file(QStringLiteral("prog")));
    // The "server:" prefix makes the database remote and the photo folder is empty, so there are
    // two jobs. The second has no source, carries withDatabase and is named after the remote
    // path's last folder, "qui"; with no live file, nothing is excluded.
    const BackupPlan plan({root.file(QStringLiteral("prog")),
                           databaseAt(QStringLiteral("server:/non/qui/Zelk.fdb")), QString()});
    ASSERT_EQ(plan.jobs().size(), 2);
    EXPECT_TRUE(plan.jobs().at(1).source.isEmpty());
    EXPECT_TRUE(plan.jobs().at(1).withDatabase);
    EXPECT_EQ(plan.jobs().at(1).targetName, QStringLiteral("qui"));
    EXPECT_TRUE(plan.liveDatabaseFile().isEmpty());
}

TEST(BackupPlan, BackupFolderInsideOrAroundASourceClashes)
{
    tests::TempDir root;
    const QString program = root.file(QStringLiteral("prog"));
    const QString data = root.file(QStringLiteral("dati"));
    const QString photos = root.file(QStringLiteral("dati/Foto"));
    const QString elsewhere = root.file(QStringLiteral("copie"));
    for (const QString &folder :
         {program, data, photos, elsewhere, program + QStringLiteral("/sotto")})
        QDir().mkpath(folder);
    const BackupPlan plan({program, databaseAt(data + QStringLiteral("/Zelk.fdb")), photos});
    // The result is the first source, in the order program, data, photos, that the candidate lies
    // in or contains. The photos folder is reported as data, which holds it, and the root above
    // every source is reported as program. An unrelated folder gives an empty string.
    EXPECT_EQ(plan.clashingSource(program), program);
    EXPECT_EQ(plan.clashingSource(program + QStringLiteral("/sotto")), program);
    EXPECT_EQ(plan.clashingSource(photos), data);
    EXPECT_EQ(plan.clashingSource(root.path()), program);
    EXPECT_TRUE(plan.clashingSource(elsewhere).isEmpty());
}

// ---------------------------------------------------------------------------------------------

TEST(FolderCopy, CopiesTheTreeWithLinksTimesAndPermissions)
{
    tests::TempDir root;
    const QString source = root.file(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/a.txt"), "alfa");
    writeFile(source + QStringLiteral("/sub/b.bin"), QByteArray(100000, 'b'));
    writeFile(source + QStringLiteral("/.nascosto"), "h");
    writeFile(source + QStringLiteral("/live.fdb"), "live");
    // "sub" is a relative link. It and the ".." link below must be recreated as links, not
    // followed.
    ASSERT_EQ(::symlink("sub", QFile::encodeName(source + QStringLiteral("/link")).constData()), 0);
    // A link to a folder above would make a copy that follows links endless.
    ASSERT_EQ(::symlink("..", QFile::encodeName(source + QStringLiteral("/sub/up")).constData()),
              0);
    // A read-only 0400 file must still be read and must keep that mode in the copy.
    QFile::setPermissions(source + QStringLiteral("/a.txt"), QFile::ReadOwner);
    // A modification time 30 days back must survive the copy to the second.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(source + QStringLiteral("/sub/b.bin"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(old, QFileDevice::FileModificationTime);
    }

    const QString target = root.file(QStringLiteral("dst"));
    QDir().mkpath(target);
    int steps = 0;
    // The callback counts steps. live.fdb is excluded by its canonical path, so it must not appear
    // in the target.
    FolderCopy copy([&] { ++steps; },
                    {QFileInfo(source + QStringLiteral("/live.fdb")).canonicalFilePath()});
    ASSERT_TRUE(copy.copyTree(source, target)) << qPrintable(copy.failures().join('\n'));
    // There is one step for each entry that countEntries finds.
    EXPECT_EQ(steps, FolderCopy::countEntries(source));
    EXPECT_EQ(readFile(target + QStringLiteral("/a.txt")), QByteArray("alfa"));
    EXPECT_EQ(readFile(target + QStringLiteral("/sub/b.bin")).size(), 100000);
    EXPECT_EQ(readFile(target + QStringLiteral("/.nascosto")), QByteArray("h"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/live.fdb")));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/link")).isSymLink());
    // The relative link resolves inside the target, so the copy points to target/sub, not back
    // into the source.
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/link")).symLinkTarget(),
              target + QStringLiteral("/sub"));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/sub/up")).isSymLink());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target + QStringLiteral("/a.txt")).constData(), &status), 0);
    // The mask keeps only the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0400u);
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/sub/b.bin")).lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch());
}

TEST(FolderCopy, ASpecialFileIsReportedNotCopied)
{
    tests::TempDir root;
    const QString source = root.file(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/a.txt"), "alfa");
    // A FIFO cannot be copied. It becomes the only failure, copyTree returns false, and the
    // ordinary file is still copied.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + QStringLiteral("/coda")).constData(), 0600), 0);
    const QString target = root.file(QStringLiteral("dst"));
    QDir().mkpath(target);
    FolderCopy copy;
    EXPECT_FALSE(copy.copyTree(source, target));
    ASSERT_EQ(copy.failures().size(), 1);
    EXPECT_TRUE(copy.failures().at(0).contains(QStringLiteral("coda")));
    EXPECT_EQ(readFile(target + QStringLiteral("/a.txt")), QByteArray("alfa"));
}

TEST(FolderCopy, MissingSourceIsReported)
{
    tests::TempDir root;
    FolderCopy copy;
    // A missing source makes copyTree return false with one failure containing "non esiste".
    EXPECT_FALSE(copy.copyTree(root.file(QStringLiteral("manca")), root.path()));
    ASSERT_EQ(copy.failures().size(), 1);
    EXPECT_TRUE(copy.failures().at(0).contains(QStringLiteral("non esiste")));
}

// A seat copies what it may read; what is root's alone (the package's templates) is listed,
// and the copy is still whole for this user.
TEST(FolderCopy, WhatThisUserMayNotReadIsListedNotAFailure)
{
    tests::TempDir root;
    const QString source = root.file(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/a.txt"), "alfa");
    writeFile(source + QStringLiteral("/riservato.ini"), "[DB]\n");
    writeFile(source + QStringLiteral("/chiusa/dentro.txt"), "x");
    ASSERT_TRUE(QFile::setPermissions(source + QStringLiteral("/riservato.ini"),
                                      QFile::ReadOwner | QFile::WriteOwner));
    // riservato.ini and chiusa stay owner-only, while the source is 0755 and openToSeats on the
    // root and the target lets the seat user walk and write there.
    ASSERT_EQ(::chmod(QFile::encodeName(source + QStringLiteral("/chiusa")).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0755), 0);
    const QString target = root.file(QStringLiteral("dst"));
    QDir().mkpath(target);
    ASSERT_TRUE(tests::SeatUser::openToSeats(root.path()));
    ASSERT_TRUE(tests::SeatUser::openToSeats(target));

    FolderCopy copy;
    bool whole = false;
    {
        // The copy runs inside the SeatUser scope, and the scope ends before the checks.
        tests::SeatUser seat;
        whole = copy.copyTree(source, target);
    }
    EXPECT_TRUE(whole) << qPrintable(copy.failures().join('\n'));
    EXPECT_TRUE(copy.failures().isEmpty());
    // Entries the seat cannot read go to unreadable(), not failures(), and leave nothing in the
    // target; copyTree still returns true.
    EXPECT_EQ(copy.unreadable(), QStringList({source + QStringLiteral("/chiusa"),
                                              source + QStringLiteral("/riservato.ini")}));
    EXPECT_EQ(readFile(target + QStringLiteral("/a.txt")), QByteArray("alfa"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/riservato.ini")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/chiusa")));
}

// ---------------------------------------------------------------------------------------------

class BackupRunTest : public tests::OptionsFixture {
protected:
    void SetUp() override
    {
        // Program, photos and backup lie under root. The fixture's database folder also gets
        // leggimi.txt, so its job copies a plain file beside the live one.
        program = root.file(QStringLiteral("programma"));
        photos = root.file(QStringLiteral("immagini"));
        backup = root.file(QStringLiteral("copie"));
        writeFile(program + QStringLiteral("/Zelk"), "programma");
        writeFile(program + QStringLiteral("/Setup.ini"), "[DB]\n");
        writeFile(photos + QStringLiteral("/00000001/casa.jpg"), "jpeg");
        writeFile(database.dir().file(QStringLiteral("leggimi.txt")), "note");
        QDir().mkpath(backup);
    }

    // The source order is program folder, connection settings, photo folder.
    BackupSources sources() { return {program, database.db().settings(), photos}; }

    QString databaseTarget() const
    {
        // The database job's target is named after the database's folder, under the backup folder.
        return backup + QLatin1Char('/') + QFileInfo(database.dir().path()).fileName();
    }

    // Runs gbak -c to create a database from the .fbk. Returns empty on success, gbak's stderr on
    // a non-zero exit, or a fixed text after 120 seconds.
    static QString restore(const QString &fbk, const QString &fdb)
    {
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), fbk, fdb});
        if (!gbak.waitForFinished(120000))
            return QStringLiteral("gbak did not finish");
        return gbak.exitCode() == 0 ? QString()
                                    : QString::fromLocal8Bit(gbak.readAllStandardError());
    }

    tests::TempDir root;
    QString program;
    QString photos;
    QString backup;
};

TEST_F(BackupRunTest, EveryFolderIsCopiedAndTheDatabaseRestoresWithGbak)
{
    // A change committed by this seat is in the backup; the live file is not copied.
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("NELLA COPIA"));
    int steps = 0;
    // The callbacks are no ask, no report, and a step counter.
    BackupRun run(sources(), backup, {nullptr, nullptr, [&] { ++steps; }});
    const BackupRun::Outcome outcome = run.run();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.notCopied.isEmpty()) << qPrintable(outcome.notCopied.join('\n'));
    // The count may come out one short of the steps the run announces.
    EXPECT_GE(steps, run.steps() - 1);

    EXPECT_EQ(readFile(backup + QStringLiteral("/programma/Zelk")), QByteArray("programma"));
    EXPECT_EQ(readFile(backup + QStringLiteral("/immagini/00000001/casa.jpg")), QByteArray("jpeg"));
    EXPECT_EQ(readFile(databaseTarget() + QStringLiteral("/leggimi.txt")), QByteArray("note"));
    // Only the .fbk stands for the database; the live file is not copied.
    EXPECT_FALSE(QFileInfo::exists(databaseTarget() + QStringLiteral("/Zelk.fdb")));
    // Nothing of the work folders is left behind.
    EXPECT_EQ(QDir(backup).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              3);

    const QString restored = root.file(QStringLiteral("ripristino.fdb"));
    // Restoring the .fbk and reading OPZIONI shows that the change committed beforehand is in the
    // backup.
    ASSERT_EQ(restore(databaseTarget() + QStringLiteral("/Zelk.fbk"), restored), QString());
    platform::db::Database copy;
    copy.open(databaseAt(restored));
    platform::db::Transaction t(copy, platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(
        platform::db::selectValue(t, QStringLiteral("select AZ_RAGSOC from OPZIONI")).toString(),
        QStringLiteral("NELLA COPIA"));
    // The read-only transaction is committed before the database goes out of scope.
    t.commit();
}

TEST_F(BackupRunTest, ASecondRunReplacesTheFirstCopy)
{
    // This file exists only in the earlier copy. The run removes it, so a folder copied whole
    // replaces its target rather than merging into it.
    writeFile(backup + QStringLiteral("/programma/vecchio.txt"), "della copia prima");
    BackupRun run(sources(), backup, {});
    EXPECT_TRUE(run.run().notCopied.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/programma/vecchio.txt")));
    EXPECT_EQ(readFile(backup + QStringLiteral("/programma/Zelk")), QByteArray("programma"));
}

// A folder not copied whole keeps the copy made before, and is reported, not "done".
TEST_F(BackupRunTest, AFailedFolderKeepsTheOlderCopyAndIsReported)
{
    writeFile(backup + QStringLiteral("/immagini/prima.jpg"), "copia di prima");
    // The FIFO makes the photo folder fail. The report callback gets that folder, the earlier
    // prima.jpg stays, the new 00000001 does not appear, and the program folder is still copied.
    ASSERT_EQ(::mkfifo(QFile::encodeName(photos + QStringLiteral("/coda")).constData(), 0600), 0);
    QStringList photoFailures;
    BackupRun run(sources(), backup,
                  {nullptr, [&](const QString &folder) { photoFailures << folder; }, nullptr});
    const BackupRun::Outcome outcome = run.run();
    EXPECT_EQ(photoFailures, QStringList({photos}));
    ASSERT_EQ(outcome.notCopied.size(), 1);
    EXPECT_TRUE(outcome.notCopied.at(0).contains(QStringLiteral("coda")));
    EXPECT_EQ(readFile(backup + QStringLiteral("/immagini/prima.jpg")),
              QByteArray("copia di prima"));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/immagini/00000001")));
    EXPECT_EQ(readFile(backup + QStringLiteral("/programma/Zelk")), QByteArray("programma"));
}

TEST_F(BackupRunTest, NoAfterAFailedProgramFolderEndsTheRun)
{
    // The FIFO makes the program folder fail, and the ask callback answering false stops the run:
    // stopped is set, the folder is asked once, and neither the database target nor the photos
    // were made, so the program folder goes first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(program + QStringLiteral("/coda")).constData(), 0600), 0);
    QStringList asked;
    BackupRun run(sources(), backup,
                  {[&](const QString &folder) {
                       asked << folder;
                       return false;
                   },
                   nullptr, nullptr});
    const BackupRun::Outcome outcome = run.run();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(asked, QStringList({program}));
    EXPECT_FALSE(QFileInfo::exists(databaseTarget()));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/immagini")));
}

TEST_F(BackupRunTest, YesAfterAFailedProgramFolderGoesOn)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(program + QStringLiteral("/coda")).constData(), 0600), 0);
    // Answering true goes on: one entry is not copied, but the database backup and the photos are
    // still made.
    BackupRun run(sources(), backup, {[](const QString &) { return true; }, nullptr, nullptr});
    const BackupRun::Outcome outcome = run.run();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.notCopied.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(databaseTarget() + QStringLiteral("/Zelk.fbk")));
    EXPECT_TRUE(QFileInfo::exists(backup + QStringLiteral("/immagini/00000001/casa.jpg")));
}

// Regression: a folder copy that failed took with it the database's backup of the same job:
// no new backup of the agency's records at all.
TEST_F(BackupRunTest, TheDatabaseBackupIsKeptWhenItsFolderCannotBeCopiedWhole)
{
    // The FIFO lies in the database's own folder. The first round has no older copy; the second
    // has older files and an older .fbk.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(database.dir().file(QStringLiteral("coda"))).constData(), 0600),
        0);
    const QString fbk = databaseTarget() + QStringLiteral("/Zelk.fbk");
    for (const bool olderCopy : {false, true}) {
        SCOPED_TRACE(olderCopy ? "over an older copy" : "first copy");
        // Clears the database target before each round.
        QDir(databaseTarget()).removeRecursively();
        if (olderCopy) {
            writeFile(databaseTarget() + QStringLiteral("/vecchio.txt"), "copia di prima");
            writeFile(fbk, "backup di prima");
        }
        const QString name = olderCopy ? QStringLiteral("DOPO") : QStringLiteral("PRIMA");
        // Each round stores its own AZ_RAGSOC, so the restore shows the .fbk comes from this run
        // and not from the one written before.
        setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), name);
        QStringList asked;
        BackupRun run(sources(), backup,
                      {[&](const QString &folder) {
                           asked << folder;
                           return true;
                       },
                       nullptr, nullptr});
        const BackupRun::Outcome outcome = run.run();

        // The ask callback gets the database folder.
        EXPECT_EQ(asked, QStringList({database.dir().path()}));
        ASSERT_EQ(outcome.notCopied.size(), 1);
        EXPECT_TRUE(outcome.notCopied.at(0).contains(QStringLiteral("coda")));
        // The new .fbk is listed as kept even though its folder failed.
        EXPECT_EQ(outcome.databaseBackupsKept, QStringList({fbk}));
        // The older copy's files stay as they were; only the backup is new.
        EXPECT_EQ(QFileInfo::exists(databaseTarget() + QStringLiteral("/vecchio.txt")), olderCopy);
        // leggimi.txt is absent, so the folder copy did not land in the target.
        EXPECT_FALSE(QFileInfo::exists(databaseTarget() + QStringLiteral("/leggimi.txt")));
        EXPECT_EQ(modeOf(fbk), 0600u);
        if (!olderCopy) {
            // Only when this run created the target: its mode has no bits beyond 0750.
            EXPECT_EQ(modeOf(databaseTarget()) & ~mode_t(0750), 0u)
                << std::oct << modeOf(databaseTarget());
        }
        // Each round restores into its own file.
        const QString restored = root.file(QStringLiteral("ripristino-%1.fdb").arg(name));
        ASSERT_EQ(restore(fbk, restored), QString());
        platform::db::Database copy;
        copy.open(databaseAt(restored));
        platform::db::Transaction t(copy, platform::db::TransactionMode::ReadOnly);
        EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select AZ_RAGSOC from OPZIONI"))
                      .toString(),
                  name);
        t.commit();
    }
}

// Regression: the package's earlier layout left root's own template share/Setup.ini (0600) in
// the program folder, which a seat cannot read; the copy of the program folder failed, and with
// it the backup of the database that lies there: no Zelk.fbk, ever, for any seat. The templates
// now live in /usr/lib/zelk, but any file a seat may not read (one an administrator put there)
// still must not cost the database's backup, so the case keeps that layout.
TEST(SeatBackup, OnThePackageLayoutTheDatabaseIsSavedAndRootsTemplatesAreListed)
{
    tests::TempDir root;
    const QString program = root.file(QStringLiteral("zelk"));
    const QString photos = program + QStringLiteral("/Foto");
    const QString backup = root.file(QStringLiteral("copie"));
    const QString live = program + QStringLiteral("/Zelk.fdb");
    writeFile(program + QStringLiteral("/Zelk"), "programma");
    writeFile(program + QStringLiteral("/Setup.ini"), "[DB]\r\nStringaDiConnessione=Zelk.fdb\r\n");
    writeFile(program + QStringLiteral("/share/Setup.ini"), "[DB]\r\n");
    // share/Zelk.fdb is an ordinary copy of the shipped database, later made 0644, and must be
    // copied as plain content. The live Zelk.fdb is the one the connection names.
    ASSERT_TRUE(QFile::copy(tests::TestDatabase::shippedDatabasePath(),
                            program + QStringLiteral("/share/Zelk.fdb")));
    ASSERT_TRUE(QFile::copy(tests::TestDatabase::shippedDatabasePath(), live));
    writeFile(photos + QStringLiteral("/00000001/casa.jpg"), "jpeg");
    ASSERT_TRUE(QDir().mkpath(backup));
    // What the package and Allestor give a seat of the agency's group: the folders, the
    // database and Setup.ini; the template Setup.ini stays root's alone.
    for (const QString &path : {root.path(), program, program + QStringLiteral("/share"), photos,
                                photos + QStringLiteral("/00000001"), backup, live})
        ASSERT_TRUE(tests::SeatUser::openToSeats(path)) << qPrintable(path);
    ASSERT_TRUE(QFile::setPermissions(program + QStringLiteral("/share/Zelk.fdb"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(program + QStringLiteral("/share/Setup.ini"),
                                      QFile::ReadOwner | QFile::WriteOwner));
    const QString lockFolder = root.file(QStringLiteral("firebird-lock"));
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    ASSERT_TRUE(tests::SeatUser::openToSeats(lockFolder));
    // FIREBIRD_LOCK points the engine's lock files at a folder the seat can write.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder)); // the engine starts as the seat

    QStringList asked;
    BackupRun::Outcome outcome;
    {
        // The run happens as the seat user, and the scope ends before the checks.
        tests::SeatUser seat;
        BackupRun run({program, databaseAt(live), photos}, backup,
                      {[&](const QString &folder) {
                           asked << folder;
                           return true;
                       },
                       nullptr, nullptr});
        outcome = run.run();
    }

    // No folder failed: the unreadable template counts only in unreadable.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(outcome.notCopied.isEmpty()) << qPrintable(outcome.notCopied.join('\n'));
    EXPECT_EQ(outcome.unreadable, QStringList({program + QStringLiteral("/share/Setup.ini")}))
        << qPrintable(outcome.unreadable.join('\n'));
    // The photos and the database lie in the program folder, so the one job is named "zelk" and
    // holds everything.
    const QString copy = backup + QStringLiteral("/zelk");
    EXPECT_EQ(readFile(copy + QStringLiteral("/Zelk")), QByteArray("programma"));
    EXPECT_EQ(readFile(copy + QStringLiteral("/Foto/00000001/casa.jpg")), QByteArray("jpeg"));
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/share/Zelk.fdb")));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/share/Setup.ini")));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/Zelk.fdb"))) << "never the live file";
    ASSERT_TRUE(QFileInfo::exists(copy + QStringLiteral("/Zelk.fbk")));
    const QString restored = root.file(QStringLiteral("ripristino.fdb"));
    QProcess gbak;
    // The restore runs as the test's own user, after the seat scope has ended.
    gbak.start(QStringLiteral("gbak"),
               {QStringLiteral("-c"), copy + QStringLiteral("/Zelk.fbk"), restored});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
}

// Regression: the database's backup was written 0644 into copies of folders 0755, readable
// by every local user, while the live database is not.
TEST_F(BackupRunTest, TheBackupAndItsFoldersAreClosedToOtherUsersUnderUmask022)
{
    // A 022 umask by itself would leave files at 0644 and folders at 0755.
    const tests::UmaskScope umask(022);
    const struct {
        const char *group;
        mode_t fbkMode;
    } cases[] = {{"", 0600}, {"zelk-gruppo-inesistente", 0600}, {"users", 0640}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        // Every case runs into the same backup folder, replacing the previous case's copy.
        BackupRun run(sources(), backup, {}, QString::fromLatin1(c.group));
        ASSERT_TRUE(run.run().notCopied.isEmpty());

        const QString fbk = databaseTarget() + QStringLiteral("/Zelk.fbk");
        EXPECT_EQ(modeOf(fbk), c.fbkMode);
        if (c.fbkMode == 0640) {
            const auto users = platform::filesecurity::findGroup(QStringLiteral("users"));
            ASSERT_TRUE(users.found);
            // The group is checked only in the 0640 case.
            EXPECT_EQ(groupOf(fbk), gid_t(users.id));
        }
        for (const QString &folder :
             {backup + QStringLiteral("/programma"), backup + QStringLiteral("/immagini"),
              backup + QStringLiteral("/immagini/00000001"), databaseTarget()}) {
            SCOPED_TRACE(folder.toStdString());
            // Each copied folder and the database target must have no bits beyond 0750.
            EXPECT_EQ(modeOf(folder) & ~mode_t(0750), 0u) << std::oct << modeOf(folder);
        }
        EXPECT_EQ(modeOf(backup + QStringLiteral("/programma")), 0750u)
            << "as its source, narrowed";
    }
}

} // namespace
