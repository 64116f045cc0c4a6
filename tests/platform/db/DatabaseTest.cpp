/*
 * Tests how the database layer opens and creates database files and how its transactions behave,
 * using real files in temporary folders. The DatabaseOpen tests check the errors for a missing
 * file, a non-database file and a dialect 3 database built with the isql-fb tool, and check that
 * an accented path and password work. A parameterised suite sets up three file states and checks
 * how DbError::fileRefusal classifies each one from the engine's status codes. The TransactionTest
 * fixture creates table A with the single row (1, 10). It checks the dialect and character set,
 * immediate lock conflicts, snapshot visibility and oldestActive, retaining commit and rollback,
 * savepoint scopes, savepoint name checks, and the rollback done when the database is closed.
 */
#include "EmptyDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/SeatUser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <clocale>

using namespace platform::db;

namespace {

// Settings for a local file with the SYSDBA account and the password used by every test here.
ConnectionSettings at(const QString &path)
{
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

TEST(DatabaseOpen, MissingFileGivesFirebirdsMessage)
{
    tests::TempDir dir;
    Database db;
    try {
        // The open must throw; FAIL is reached only if it returns.
        db.open(at(dir.file(QStringLiteral("missing.fdb"))));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.fdb"))) << e.what();
    }
    // A failed open leaves the Database closed.
    EXPECT_FALSE(db.isOpen());
}

TEST(DatabaseOpen, FileThatIsNotADatabaseIsRefused)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("note.fdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Fills the file with 64 KiB of 'x' bytes, which are not a database.
    f.write(QByteArray(64 * 1024, 'x'));
    f.close();
    Database db;
    EXPECT_THROW(db.open(at(path)), DbError);
    EXPECT_FALSE(db.isOpen());
}

TEST(DatabaseOpen, DialectThreeDatabaseIsRefused)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("d3.fdb"));
    QProcess isql;
    // isql-fb runs the script written to its standard input.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    ASSERT_TRUE(isql.waitForStarted());
    // The dialect is set before CREATE DATABASE so the new file is dialect 3, which the open must
    // refuse with a message naming the dialect.
    isql.write(QStringLiteral("SET SQL DIALECT 3; CREATE DATABASE '%1' USER 'SYSDBA' "
                              "PASSWORD 'masterkey';\nQUIT;\n")
                   .arg(path)
                   .toUtf8());
    // Closing standard input ends the isql session after the script.
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished());
    // If no file was created, isql's standard error is shown.
    ASSERT_TRUE(QFile::exists(path)) << isql.readAllStandardError().toStdString();
    Database db;
    try {
        db.open(at(path));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("dialetto SQL 3"))) << e.what();
    }
    EXPECT_FALSE(db.isOpen());
}

TEST(DatabaseOpen, AccentedPathAndPassword)
{
    // Firebird turns the UTF-8 path into the locale's encoding, as the program (a Qt
    // application) has it from the user's environment.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("città perché.fdb"));
    const ConnectionSettings s{path, QStringLiteral("SYSDBA"), QStringLiteral("pàss€")};
    Database::create(s.connectionString, s.user, s.password);
    EXPECT_TRUE(QFile::exists(path));
    Database db;
    db.open(s);
    EXPECT_TRUE(db.isOpen());
}

// A file the engine cannot use is told by the codes of the status vector, so that the start
// can say in Italian what to do instead of showing the engine's English.
enum class FileState { NotForThisUser, HeldByAnotherEngine, Missing };

struct FileRefusalCase {
    const char *name;
    FileState state;
    DbError::FileRefusal expected;
};

// Gives googletest the case name to print for a parameter, instead of a dump of its bytes.
void PrintTo(const FileRefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class DatabaseFileRefusal : public ::testing::TestWithParam<FileRefusalCase> {};

TEST_P(DatabaseFileRefusal, IsToldFromTheStatusCodes)
{
    const FileRefusalCase &c = GetParam();
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("Zelk.fdb"));
    QProcess holder;
    // The file is zero-filled and readable and writable only by the owner, then opened as the seat
    // below.
    if (c.state == FileState::NotForThisUser) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 * 1024, '\0'));
        file.close();
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // The engine starts as the seat: its lock files go where the seat may write.
        const QString lockFolder = dir.file(QStringLiteral("lock"));
        ASSERT_TRUE(QDir().mkpath(lockFolder));
        // The temporary folder and the lock folder are opened to seats, but the database file is
        // not, so only the file's permissions can refuse the open.
        ASSERT_TRUE(tests::SeatUser::openToSeats(dir.path()));
        ASSERT_TRUE(tests::SeatUser::openToSeats(lockFolder));
        // Sets FIREBIRD_LOCK in this process's environment, so the engine started by the open uses
        // the seat-writable lock folder.
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
    } else if (c.state == FileState::HeldByAnotherEngine) {
        // Another program's embedded engine, with a lock folder of its own as another user's
        // program has, creates the database and keeps it open.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The lock folder "altro" is not shared with this test's engine, which makes the file look
        // held by a different engine.
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), dir.file(QStringLiteral("altro")));
        holder.setProcessEnvironment(environment);
        holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
        ASSERT_TRUE(holder.waitForStarted());
        // The marker printed by the SELECT shows that CREATE DATABASE finished and the database is
        // open in the holder.
        holder.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey';\n"
                                    "SELECT 'APERTO' FROM RDB$DATABASE;\n")
                         .arg(path)
                         .toUtf8());
        QByteArray output;
        const QDeadlineTimer bound(60000);
        // A quiet second is no end: creating the database may take longer on a busy machine.
        while (!output.contains("APERTO") && !bound.hasExpired() &&
               holder.state() == QProcess::Running) {
            // Waits at most one second per round, then checks the three conditions again.
            holder.waitForReadyRead(1000);
            output += holder.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("APERTO")) << holder.readAllStandardError().toStdString();
    }

    Database db;
    try {
        if (c.state == FileState::NotForThisUser) {
            // In the refused-for-this-user case, the open runs while a SeatUser object is alive
            // and ends with the block.
            tests::SeatUser seat;
            db.open(at(path));
        } else {
            db.open(at(path));
        }
        // ADD_FAILURE, unlike FAIL, does not return, so the holder below is still shut down.
        ADD_FAILURE() << "the database opened";
    } catch (const DbError &e) {
        // For a missing file the expected classification is None, since that is not a refusal.
        EXPECT_EQ(e.fileRefusal(), c.expected) << e.what();
    }
    EXPECT_FALSE(db.isOpen());
    // Closing standard input ends the isql holder; it is killed if it is still running after 30
    // seconds.
    if (holder.state() != QProcess::NotRunning) {
        holder.closeWriteChannel();
        if (!holder.waitForFinished(30000))
            holder.kill();
    }
}

// The name generator uses each case's name as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseFileRefusal,
    ::testing::Values(FileRefusalCase{"NotForThisUser", FileState::NotForThisUser,
                                      DbError::FileRefusal::AccessDenied},
                      FileRefusalCase{"HeldByAnotherEngine", FileState::HeldByAnotherEngine,
                                      DbError::FileRefusal::InUseByAnotherEngine},
                      FileRefusalCase{"Missing", FileState::Missing, DbError::FileRefusal::None}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DatabaseCreate, RefusesAnExistingFile)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("x.fdb"));
    Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // A second create on the same path must throw.
    EXPECT_THROW(Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")),
                 DbError);
}

class TransactionTest : public tests::EmptyDatabase {
protected:
    void SetUp() override
    {
        EmptyDatabase::SetUp();
        runScript(QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER);"
                                 "INSERT INTO A VALUES (1, 10);"));
    }

    // A fresh read-only transaction sees only committed data, which is the value of row 1 as other
    // readers see it.
    int valueSeenByOthers()
    {
        Transaction t(db, TransactionMode::ReadOnly);
        return selectValue(t, QStringLiteral("select N from A where ID = 1")).toInt();
    }
};

TEST_F(TransactionTest, DatabaseIsDialectOneWithWin1252)
{
    Transaction t(db, TransactionMode::ReadOnly);
    // The database must be dialect 1, and both its default character set and this attachment's
    // character set must be WIN1252.
    EXPECT_EQ(selectValue(t, QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")).toInt(),
              1);
    EXPECT_EQ(selectValue(t, QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from "
                                            "RDB$DATABASE"))
                  .toString(),
              QStringLiteral("WIN1252"));
    EXPECT_EQ(selectValue(t, QStringLiteral("select trim(c.RDB$CHARACTER_SET_NAME) from "
                                            "MON$ATTACHMENTS a join RDB$CHARACTER_SETS c on "
                                            "c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID "
                                            "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                  .toString(),
              QStringLiteral("WIN1252"));
}

TEST_F(TransactionTest, LockConflictComesAtOnce)
{
    Transaction first(db);
    Transaction second(db);
    executeStatement(first, QStringLiteral("update A set N = 11 where ID = 1"));
    try {
        // The second writer to the same row must get a lock-conflict DbError at once instead of
        // waiting for the first.
        executeStatement(second, QStringLiteral("update A set N = 12 where ID = 1"));
        FAIL() << "the second writer must not wait";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
    }
    // A reader is not held up by the writer and sees the committed value.
    EXPECT_EQ(valueSeenByOthers(), 10);
    first.commit();
    // After the first writer commits, readers see 11.
    EXPECT_EQ(valueSeenByOthers(), 11);
}

TEST_F(TransactionTest, SnapshotSeesTheStartAndKnowsWhoWasStillWriting)
{
    Transaction writer(db);
    executeStatement(writer, QStringLiteral("update A set N = 20 where ID = 1"));
    const qint64 writerNumber =
        selectValue(writer, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"))
            .toLongLong();
    // The snapshot starts after the writer's update but before its commit.
    Transaction snapshot(db, TransactionMode::Snapshot);
    // The writer is still open: whatever it commits later is at or above the oldest active.
    EXPECT_LE(snapshot.oldestActive(), writerNumber);
    EXPECT_EQ(selectValue(snapshot, QStringLiteral("select N from A where ID = 1")).toInt(), 10);
    writer.commit();
    EXPECT_EQ(valueSeenByOthers(), 20);
    // Even after the writer commits, the snapshot still reads the value from its start.
    EXPECT_EQ(selectValue(snapshot, QStringLiteral("select N from A where ID = 1")).toInt(), 10);
    try {
        executeStatement(snapshot, QStringLiteral("update A set N = 30 where ID = 1"));
        FAIL() << "a snapshot is read only";
    } catch (const DbError &) {
    }
    snapshot.rollback();
    // Once nobody writes, a new snapshot's oldest active is past the writer.
    Transaction later(db, TransactionMode::Snapshot);
    EXPECT_GT(later.oldestActive(), writerNumber);
}

TEST_F(TransactionTest, RetainingCommitKeepsTheTransactionAndItsCursor)
{
    runScript(QStringLiteral("INSERT INTO A VALUES (2, 20); INSERT INTO A VALUES (3, 30);"));
    Transaction t(db);
    // The cursor is opened and its first row fetched before the retaining commit.
    Query rows(t, QStringLiteral("select ID from A order by ID"));
    rows.execute();
    ASSERT_TRUE(rows.next());
    executeStatement(t, QStringLiteral("update A set N = 99 where ID = 3"));
    // commitRetaining commits the update but keeps t active and the cursor open.
    t.commitRetaining();
    EXPECT_TRUE(t.isActive());
    // Row 1 was not changed, so it stays 10; row 3's committed 99 is checked by a separate reader
    // below.
    EXPECT_EQ(valueSeenByOthers(), 10);
    // The cursor survives the retaining commit and goes on to row 2.
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.asInt(0), 2);
    Transaction reader(db, TransactionMode::ReadOnly);
    EXPECT_EQ(selectValue(reader, QStringLiteral("select N from A where ID = 3")).toInt(), 99);
}

TEST_F(TransactionTest, RollbackAndRollbackRetainingUndo)
{
    Transaction t(db);
    executeStatement(t, QStringLiteral("update A set N = 50 where ID = 1"));
    // rollbackRetaining undoes the update to 50 but keeps the transaction active.
    t.rollbackRetaining();
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(selectValue(t, QStringLiteral("select N from A where ID = 1")).toInt(), 10);
    executeStatement(t, QStringLiteral("update A set N = 60 where ID = 1"));
    // A plain rollback undoes the update to 60 and ends the transaction.
    t.rollback();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(valueSeenByOthers(), 10);
}

TEST_F(TransactionTest, SavepointScopeUndoesOnlyItsOwnWorkUnlessReleased)
{
    Transaction t(db);
    executeStatement(t, QStringLiteral("update A set N = 20 where ID = 1"));
    try {
        SavepointScope save(t);
        executeStatement(t, QStringLiteral("insert into A values (2, 0)"));
        // The duplicate key throws, so release is skipped; the scope then undoes the insert of row
        // 2 but keeps the earlier update to 20, leaving a count of 1.
        executeStatement(t, QStringLiteral("insert into A values (2, 0)")); // duplicate key
        save.release();
    } catch (const DbError &) {
    }
    EXPECT_EQ(selectValue(t, QStringLiteral("select count(*) from A")).toInt(), 1);
    {
        // A released scope keeps its work, so row 3 stays and the committed count is 2.
        SavepointScope save(t);
        executeStatement(t, QStringLiteral("insert into A values (3, 0)"));
        save.release();
    }
    t.commit();
    EXPECT_EQ(valueSeenByOthers(), 20);
    Transaction r(db);
    EXPECT_EQ(selectValue(r, QStringLiteral("select count(*) from A")).toInt(), 2);
}

TEST_F(TransactionTest, SavepointNamesMustBeIdentifiers)
{
    Transaction t(db);
    // A name that is not a plain identifier is refused with DbError.
    EXPECT_THROW(t.savepoint(QStringLiteral("X; DROP TABLE A")), DbError);
}

TEST_F(TransactionTest, ClosingTheDatabaseRollsBackWhatIsOpen)
{
    {
        Transaction t(db);
        Query q(t, QStringLiteral("select ID from A"));
        executeStatement(t, QStringLiteral("update A set N = 77 where ID = 1"));
        q.execute();
        // Closes the database while the transaction and the executed query are still alive.
        db.close();
        EXPECT_FALSE(t.isActive());
        // After the close, the query cannot be executed again.
        EXPECT_THROW(q.execute(), DbError);
    }
    // After reopening, the value 10 shows that the uncommitted update to 77 was rolled back.
    db.open(settings());
    EXPECT_EQ(valueSeenByOthers(), 10);
}

} // namespace
