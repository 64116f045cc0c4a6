/*
 * Tests the backup service against a real database. A table-driven test checks that
 * serviceTargetFor splits a connection string into a service-manager address and the path the
 * server sees. The fixture tests back up a seeded database, restore it with the gbak command-line
 * tool and compare the contents. The seed has 500 rows of accented text and 2000-character text
 * blobs, plus a generator set to 41, so the restore shows whether each of these survives. The
 * other tests check that a failed backup keeps an existing target file, that an unwritable target
 * raises DbError without leaving a file, and that accented file names work under a UTF-8 locale.
 */
#include "EmptyDatabase.h"

#include "platform/db/BackupService.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QProcess>

#include <clocale>

using namespace platform::db;

namespace {

// One expected split: the connection string as given, the service address keeping any host and
// port prefix, and the database path with that prefix removed.
struct TargetCase {
    const char *connection;
    const char *service;
    const char *path;
};

TEST(ServiceTarget, ServerPrefixesAndLocalPaths)
{
    // Cases cover a bare local path, a relative name, a host prefix, a host with a port after a
    // slash, a host before a Windows drive path, and a drive path with no host. The colon after
    // the drive letter must not be read as a host separator.
    const TargetCase cases[] = {
        {"/var/lib/zelk/Zelk.fdb", "service_mgr", "/var/lib/zelk/Zelk.fdb"},
        {"Zelk.fdb", "service_mgr", "Zelk.fdb"},
        {"localhost:/var/lib/zelk/Zelk.fdb", "localhost:service_mgr", "/var/lib/zelk/Zelk.fdb"},
        {"server/3051:/dati/Zelk.fdb", "server/3051:service_mgr", "/dati/Zelk.fdb"},
        {"ufficio:C:\\Zelk\\ZELK.FDB", "ufficio:service_mgr", "C:\\Zelk\\ZELK.FDB"},
        {"C:\\Zelk\\ZELK.FDB", "service_mgr", "C:\\Zelk\\ZELK.FDB"},
    };
    for (const TargetCase &c : cases) {
        const ServiceTarget t = serviceTargetFor(QString::fromUtf8(c.connection));
        // Streaming the connection string into the expectation names the failing case in the test
        // output.
        EXPECT_EQ(t.service, QString::fromUtf8(c.service)) << c.connection;
        EXPECT_EQ(t.databasePath, QString::fromUtf8(c.path)) << c.connection;
    }
}

class BackupServiceTest : public tests::EmptyDatabase {
protected:
    void SetUp() override
    {
        EmptyDatabase::SetUp();
        runScript(QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(40),"
                                 " M BLOB SUB_TYPE TEXT);"
                                 "CREATE GENERATOR G; SET GENERATOR G TO 41;"));
        Transaction t(db);
        Query insert(t, QStringLiteral("insert into A values (:ID, :T, :M)"));
        // The blob character is 'a' + id % 26, so for ID 7 it is 'a' + 7 = 'h', which the restore
        // test checks.
        for (int id = 1; id <= 500; ++id) {
            insert.bindInt(QStringLiteral("ID"), id);
            insert.bindText(QStringLiteral("T"), QStringLiteral("città %1").arg(id));
            insert.bindMemo(QStringLiteral("M"), QString(2000, QLatin1Char('a' + id % 26)));
            insert.execute();
        }
        t.commit();
    }

    // gbak's restore of the file into a new database; empty when it worked.
    static QString restore(const QString &backup, const QString &database)
    {
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), backup, database});
        // A two-minute bound turns a hung gbak into a readable failure message.
        if (!gbak.waitForFinished(120000))
            return QStringLiteral("gbak did not finish");
        // A crash or a nonzero exit returns gbak's standard error, so the ASSERT_EQ that compares
        // it with an empty string prints the reason.
        if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
            return QString::fromLocal8Bit(gbak.readAllStandardError());
        return {};
    }
};

TEST_F(BackupServiceTest, BackupWhileInUseRestoresWithGbak)
{
    // A transaction of this attachment holds an uncommitted change meanwhile: the backup is
    // the committed state, and the attachment goes on working afterwards.
    Transaction open(db);
    // This update stays uncommitted in the transaction open for the whole backup.
    executeStatement(open, QStringLiteral("update A set T = 'non salvato' where ID = 1"));

    const QString backup = dir.file(QStringLiteral("copia.fbk"));
    qint64 reported = 0;
    // The progress callback keeps only the last byte count reported, which must equal the size of
    // the finished file.
    BackupService::backup(settings(), backup, [&](qint64 bytes) { reported = bytes; });
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_EQ(reported, QFile(backup).size());

    const QString restored = dir.file(QStringLiteral("ripristino.fdb"));
    ASSERT_EQ(restore(backup, restored), QString());
    Database copy;
    copy.open({restored, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    Transaction t(copy, TransactionMode::ReadOnly);
    EXPECT_EQ(selectValue(t, QStringLiteral("select count(*) from A")).toInt(), 500);
    EXPECT_EQ(selectValue(t, QStringLiteral("select T from A where ID = 1")).toString(),
              QStringLiteral("città 1"));
    EXPECT_EQ(selectValue(t, QStringLiteral("select M from A where ID = 7")).toString(),
              QString(2000, QLatin1Char('h')));
    // The generator value 41 set in SetUp must survive the backup and restore.
    EXPECT_EQ(generatorValue(t, QStringLiteral("G"), 0), 41);
    t.commit();

    // After the backup, the open transaction on the same attachment still sees its own uncommitted
    // change.
    EXPECT_EQ(selectValue(open, QStringLiteral("select T from A where ID = 1")).toString(),
              QStringLiteral("non salvato"));
    open.rollback();
}

TEST_F(BackupServiceTest, FailedBackupLeavesTheOlderFileAlone)
{
    const QString backup = dir.file(QStringLiteral("copia.fbk"));
    // A file with known contents stands at the target path before the failing backup.
    QFile older(backup);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("copia precedente");
    older.close();

    ConnectionSettings missing = settings();
    // Points the settings at a file that was never created in the temporary folder.
    missing.connectionString = dir.file(QStringLiteral("manca.fdb"));
    try {
        BackupService::backup(missing, backup);
        FAIL() << "a missing database must fail";
    } catch (const DbError &e) {
        // The error message must name the missing file.
        EXPECT_TRUE(e.message().contains(QStringLiteral("manca.fdb"))) << e.what();
    }
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The older file's bytes are unchanged after the failed backup.
    EXPECT_EQ(older.readAll(), QByteArray("copia precedente"));
}

TEST(BackupService, AccentedDatabaseAndTargetNames)
{
    // A UTF-8 character locale is required for the accented names; without it the assertion fails
    // the test.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    tests::TempDir dir;
    const ConnectionSettings s{dir.file(QStringLiteral("città.fdb")), QStringLiteral("SYSDBA"),
                               QStringLiteral("masterkey")};
    Database::create(s.connectionString, s.user, s.password);
    const QString backup = dir.file(QStringLiteral("copia è.fbk"));
    BackupService::backup(s, backup);
    EXPECT_GT(QFile(backup).size(), 0);
}

TEST_F(BackupServiceTest, UnwritableTargetIsAClearError)
{
    // The parent folder "manca" does not exist, so the target cannot be written.
    const QString backup = dir.file(QStringLiteral("manca/copia.fbk"));
    EXPECT_THROW(BackupService::backup(settings(), backup), DbError);
    // The failed backup leaves no file at the target path.
    EXPECT_FALSE(QFile::exists(backup));
}

} // namespace
