// zelk-makedb, run as the build runs it: a database only when every script succeeded, and
// the Setup.ini that points the programs at it.

#include "BuildSettings.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Cp1252.h"
#include "tests/desk/data/MakeDbPaths.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper only returns from this helper, so a file that cannot be opened
// fails the test but the caller's next statements still run.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, so comparing it with the expected
    // content fails the expectation instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Section/Key" -> value of a Windows-1252 INI file
QMap<QString, QString> readIni(const QString &path)
{
    QMap<QString, QString> values;
    QString section;
    // Lines are split on LF only, so a CR before the LF would stay at the end of the value.
    const QStringList lines = platform::text::decodeCp1252(readFile(path)).split('\n');
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            // The section is the text between the opening bracket and the first closing one, and
            // it prefixes every key read until the next section line.
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        } else if (line.contains(QLatin1Char('='))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The key is everything before the first '=' and the value everything after it,
            // untrimmed, so a value may itself hold '='. A key seen twice keeps its last value,
            // and keys before any section are stored as "/Key".
            values[section + QLatin1Char('/') + line.left(eq)] = line.mid(eq + 1);
        }
    }
    return values;
}

class MakeDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The maker writes its outputs into this "bin" folder, and the scripts and password file
        // sit beside it in the temporary directory.
        out = dir.file(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(out));
        passwordFile = dir.file(QStringLiteral("password"));
        // The password file holds the password followed by a newline, the form the maker reads
        // through --password-file.
        writeFile(passwordFile, password.toUtf8() + '\n');
        writeFile(dir.file(QStringLiteral("tables.sql")),
                  "/* tables */\n"
                  "CREATE TABLE CITTA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40));\n"
                  "COMMIT;\n");
        // rows.sql holds a non-ASCII town name written as UTF-8 bytes, which
        // BuildsTheDatabaseAndItsSetupIni selects back after the build.
        writeFile(dir.file(QStringLiteral("rows.sql")),
                  "INSERT INTO CITTA VALUES (1, 'FORL\xc3\x8c');\n"
                  "COMMIT;\n");
        writeFile(dir.file(QStringLiteral("broken.sql")),
                  "INSERT INTO CITTA VALUES (2, 'ROMA');\n"
                  "\n"
                  "INSERT INTO NESSUNA_TABELLA\n"
                  "  VALUES (3);\n"
                  "INSERT INTO CITTA VALUES (4, 'BARI');\n");
    }

    int runMaker(const QStringList &scripts)
    {
        // The scripts are appended after the options in the order given, and the maker runs them
        // in that order.
        QStringList arguments{QStringLiteral("--database"),      out + QStringLiteral("/Zelk.fdb"),
                              QStringLiteral("--setup-ini"),     out + QStringLiteral("/Setup.ini"),
                              QStringLiteral("--password-file"), passwordFile,
                              QStringLiteral("--user"),          QStringLiteral("ZELKADM")};
        for (const QString &script : scripts)
            arguments.append(dir.file(script));
        QProcess maker;
        maker.start(QString::fromUtf8(tests::kMakeDbProgram), arguments);
        // EXPECT rather than ASSERT, so after a 120 s timeout the test still collects the output
        // and reports it.
        EXPECT_TRUE(maker.waitForFinished(120000));
        output = QString::fromUtf8(maker.readAllStandardOutput() + maker.readAllStandardError());
        // A crash gives -1 instead of an exit code, so it can never be read as success (0) or as a
        // script failure (1).
        return maker.exitStatus() == QProcess::NormalExit ? maker.exitCode() : -1;
    }

    tests::TempDir dir;
    QString out;
    QString passwordFile;
    const QString password = QStringLiteral("Segreto-2026");
    QString output;
};

TEST_F(MakeDbTest, FailedScriptLeavesThePreviousFilesAndReportsTheStatementLine)
{
    writeFile(out + QStringLiteral("/Zelk.fdb"), "previous database");

    // broken.sql comes second, so the build fails after one script has already run, and rows.sql
    // never gets its turn.
    EXPECT_EQ(runMaker({QStringLiteral("tables.sql"), QStringLiteral("broken.sql"),
                        QStringLiteral("rows.sql")}),
              1);
    EXPECT_TRUE(output.contains(QStringLiteral("broken.sql:3:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("NESSUNA_TABELLA"))) << output.toStdString();
    // The password must not leak into the error report, even when a statement fails.
    EXPECT_FALSE(output.contains(password));
    // The placeholder written before the run is still byte for byte in place, so a failed build
    // replaces nothing.
    EXPECT_EQ(readFile(out + QStringLiteral("/Zelk.fdb")), QByteArray("previous database"));
    // no half-built database or work folder beside it, and no Setup.ini for it
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelk.fdb")});
}

TEST_F(MakeDbTest, BuildsTheDatabaseAndItsSetupIni)
{
    // The placeholder must be replaced, because a successful build overwrites the previous
    // database.
    writeFile(out + QStringLiteral("/Zelk.fdb"), "previous database");

    ASSERT_EQ(runMaker({QStringLiteral("tables.sql"), QStringLiteral("rows.sql")}), 0)
        << output.toStdString();
    EXPECT_FALSE(output.contains(password));
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Setup.ini"), QStringLiteral("Zelk.fdb")}));
    {
        // The scope closes the transaction and the database before the Setup.ini is read.
        platform::db::Database db;
        db.open({out + QStringLiteral("/Zelk.fdb"), QStringLiteral("ZELKADM"), password});
        platform::db::Transaction t(db, platform::db::TransactionMode::ReadOnly);
        EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select NOME from CITTA")),
                  QVariant(QStringLiteral("FORLÌ")));
    }

    const QMap<QString, QString> ini = readIni(out + QStringLiteral("/Setup.ini"));
    const QMap<QString, QString> expected{
        {QStringLiteral("DB/StringaDiConnessione"), QStringLiteral("Zelk.fdb")},
        {QStringLiteral("DB/NomeUtente"), QStringLiteral("ZELKADM")},
        {QStringLiteral("DB/Password"), ini.value(QStringLiteral("DB/Password"))},
        {QStringLiteral("Percorsi/Percorso Foto"), QString()},
        {QStringLiteral("Connessione/Host"), QString::fromUtf8(build::exchangeHost)},
        {QStringLiteral("Connessione/Port"), QStringLiteral("10110")},
        {QStringLiteral("Connessione/TimeOut"), QStringLiteral("300000")},
        {QStringLiteral("Connessione/Email Assistenza"), QString::fromUtf8(build::supportEmail)},
    };
    EXPECT_EQ(ini, expected);
    // The Setup.ini must not hold the password as plain text, yet tryFromStoredPassword must turn
    // the stored form back into it.
    EXPECT_NE(ini.value(QStringLiteral("DB/Password")), password);
    EXPECT_EQ(desk::common::tryFromStoredPassword(ini.value(QStringLiteral("DB/Password"))),
              std::optional<QString>(password));
}

// The file holds the database password.
TEST_F(MakeDbTest, SetupIniIsReadableByItsOwnerOnlyAlsoWhenItReplacesAnother)
{
    const QString ini = out + QStringLiteral("/Setup.ini");
    writeFile(ini, "[DB]\n");
    // The old Setup.ini is given group and other read rights first, so the test shows that
    // replacing it drops them.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
    ASSERT_EQ(runMaker({QStringLiteral("tables.sql")}), 0) << output.toStdString();
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // ReadUser and WriteUser are masked out because Qt reports them for the current user, who here
    // is the owner. Only the owner's read and write bits may remain.
    EXPECT_EQ(QFile::permissions(ini) & ~(QFile::ReadUser | QFile::WriteUser), owner);
    // The Setup.ini shipped by the build must also be readable and writable by its owner only.
    EXPECT_EQ(QFile::permissions(QString::fromUtf8(tests::kShippedSetupIni)) &
                  ~(QFile::ReadUser | QFile::WriteUser),
              owner);
}

// Regression: SIGTERM reached the database engine, which shut the attachment under the running
// script; the tool then reported "connection shutdown" as an error of that script.
TEST_F(MakeDbTest, SigtermStopsTheBuildAndLeavesThePreviousFiles)
{
    writeFile(out + QStringLiteral("/Zelk.fdb"), "previous database");
    QByteArray rows;
    // Ids start at 10 so they never collide with the rows the other scripts insert. The 59,990
    // inserts keep the build running long enough to be stopped in the middle.
    for (int i = 10; i < 60000; ++i)
        rows += "INSERT INTO CITTA VALUES (" + QByteArray::number(i) + ", 'X');\n";
    writeFile(dir.file(QStringLiteral("many.sql")), rows);

    QProcess maker;
    // Unlike runMaker, this run passes no --user.
    maker.start(QString::fromUtf8(tests::kMakeDbProgram),
                {QStringLiteral("--database"), out + QStringLiteral("/Zelk.fdb"),
                 QStringLiteral("--setup-ini"), out + QStringLiteral("/Setup.ini"),
                 QStringLiteral("--password-file"), passwordFile,
                 dir.file(QStringLiteral("tables.sql")), dir.file(QStringLiteral("many.sql"))});
    ASSERT_TRUE(maker.waitForStarted());
    // Once the database being built exists in its work folder, the scripts are running.
    const auto building = [&] {
        for (const QFileInfo &work :
             QDir(out).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (QFileInfo::exists(work.filePath() + QStringLiteral("/Zelk.fdb")))
                return true;
        }
        return false;
    };
    // Waiting also stops if the maker exits first, and the next assertion then fails instead of
    // sending a signal to a finished process.
    tests::waitUntil([&] { return building() || maker.state() != QProcess::Running; }, 60000);
    ASSERT_TRUE(building());
    // On Unix, QProcess::terminate sends SIGTERM (signal 15).
    maker.terminate();
    ASSERT_TRUE(maker.waitForFinished(60000));
    const QString said = QString::fromUtf8(maker.readAllStandardError());

    EXPECT_EQ(maker.exitStatus(), QProcess::NormalExit);
    // 128 + 15 = 143, the usual exit code of a process stopped by signal 15. NormalExit above
    // shows the maker caught the signal and exited on its own.
    EXPECT_EQ(maker.exitCode(), 128 + 15) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("stopped by signal 15"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("shutdown"))) << said.toStdString();
    EXPECT_EQ(readFile(out + QStringLiteral("/Zelk.fdb")), QByteArray("previous database"));
    // Only the untouched previous database remains: no work folder and no Setup.ini.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelk.fdb")});
}

TEST_F(MakeDbTest, ShippedSetupIniNamesTheShippedDatabaseAndTheBuildsUser)
{
    // This reads the Setup.ini the build produced, not one made by this test.
    const QMap<QString, QString> ini = readIni(QString::fromUtf8(tests::kShippedSetupIni));
    EXPECT_EQ(ini.value(QStringLiteral("DB/StringaDiConnessione")), QStringLiteral("Zelk.fdb"));
    // The user comes from the build settings, and the password only has to decode, since its value
    // is not known here.
    EXPECT_EQ(ini.value(QStringLiteral("DB/NomeUtente")), QString::fromUtf8(build::databaseUser));
    EXPECT_TRUE(
        desk::common::tryFromStoredPassword(ini.value(QStringLiteral("DB/Password"))).has_value());
    EXPECT_EQ(ini.value(QStringLiteral("Connessione/Port")), QStringLiteral("10110"));
}

} // namespace
