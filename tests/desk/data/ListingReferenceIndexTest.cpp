// The unique index on upper-cased listing references: in the shipped schema, for two seats
// saving at once, and brought to an older database by database update 1.

#include "SampleRecords.h"
#include "SchemaProbe.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::db;

namespace {

// The unique index name; the tests compare a DbError's objectName() against it to show which
// object refused the row.
const QString kIndex = QStringLiteral("UNQ_ANNUNCI_RIFERIMENTO");

QString updateScript()
{
    return tests::updateScript(QStringLiteral("001-unique-listing-reference.sql"));
}

// Asks SampleRecords for a client named ROSSI MARIO, gives it a listing, then sets that listing's
// reference, all inside the caller's transaction, which it leaves uncommitted. Returns the new
// listing's id.
int insertListing(Transaction &t, const QString &reference)
{
    tests::SampleRecords records(t);
    const int id = records.listing(records.client(QStringLiteral("ROSSI MARIO")));
    executeStatement(t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO = ? where "
                                    "ID_ANNUNCIO_IMMOBILE = ?"),
                     {reference, id});
    return id;
}

// The error a second listing with the reference meets, or none.
std::optional<DbError> insertError(Database &db, const QString &reference)
{
    // Commits only if the insert succeeded; a DbError from the insert or the commit is returned,
    // and any other exception propagates.
    Transaction t(db);
    try {
        insertListing(t, reference);
        t.commit();
        return std::nullopt;
    } catch (const DbError &e) {
        return e;
    }
}

class ListingReferenceIndex : public ::testing::Test {
protected:
    // Reads through tests::committedValue, so the result comes from committed data.
    QVariant value(const QString &sql) { return tests::committedValue(database.db(), sql); }
    bool hasIndex(const QString &name, bool unique)
    {
        return tests::hasIndex(database.db(), name, unique);
    }
    int aggDb() { return tests::updateNumber(database.db()); }

    // The database as it was before update 1: the plain index, and the given references.
    void makeOlderDatabase(const QStringList &references)
    {
        // Replaces the unique index with a plain one computed on UPPER(RIFERIMENTO), so references
        // that repeat, even only in case, can be inserted afterwards.
        const ScriptResult old = ScriptRunner::run(
            database.db(),
            QStringLiteral("DROP INDEX UNQ_ANNUNCI_RIFERIMENTO;\n"
                           "CREATE INDEX IDX_ANNUNCI_RIFERIMENTO ON ANNUNCI_IMMOBILI "
                           "COMPUTED BY (UPPER(RIFERIMENTO));\n"));
        ASSERT_TRUE(old.ok()) << old.failures.first().error.toStdString();
        // Every reference goes into one transaction and is committed together.
        Transaction t(database.db());
        for (const QString &reference : references)
            insertListing(t, reference);
        t.commit();
    }

    tests::TestDatabase database;
};

TEST_F(ListingReferenceIndex, TheShippedSchemaRefusesAReferenceThatDiffersOnlyInCase)
{
    Transaction t(database.db());
    insertListing(t, QStringLiteral("AB12"));
    t.commit();
    // AB12 is committed first; ab12 upper-cases to the same key, so the unique index refuses it.
    // AB13 differs, and an empty optional means no error.
    const std::optional<DbError> error = insertError(database.db(), QStringLiteral("ab12"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isUniqueViolation()) << error->what();
    EXPECT_EQ(error->objectName(), kIndex) << error->what();
    EXPECT_FALSE(insertError(database.db(), QStringLiteral("AB13")));
}

TEST_F(ListingReferenceIndex, UpdateOnANewDatabaseOnlyRaisesTheUpdateNumber)
{
    // The shipped schema already has the unique index, so the script changes no index and only
    // sets the update number to 1.
    const ScriptResult result =
        ScriptRunner::run(database.db(), updateScript(), ScriptRunner::OnError::Skip);
    EXPECT_TRUE(result.ok()) << result.failures.first().error.toStdString();
    EXPECT_TRUE(hasIndex(kIndex, true));
    EXPECT_EQ(aggDb(), 1);
}

TEST_F(ListingReferenceIndex, UpdateBringsAnOlderDatabaseToTheUniqueIndex)
{
    // AB12 and AB13 stay distinct once upper-cased, so the unique index can be built over them.
    makeOlderDatabase({QStringLiteral("AB12"), QStringLiteral("AB13")});
    ASSERT_FALSE(hasIndex(kIndex, true));

    const ScriptResult result =
        ScriptRunner::run(database.db(), updateScript(), ScriptRunner::OnError::Skip);
    EXPECT_TRUE(result.ok()) << result.failures.first().error.toStdString();
    EXPECT_TRUE(hasIndex(kIndex, true));
    EXPECT_FALSE(hasIndex(QStringLiteral("IDX_ANNUNCI_RIFERIMENTO"), false));
    EXPECT_EQ(aggDb(), 1);
    // Ab12 upper-cases to AB12, already present, so the new unique index refuses it.
    const std::optional<DbError> error = insertError(database.db(), QStringLiteral("Ab12"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->objectName(), kIndex) << error->what();
}

TEST_F(ListingReferenceIndex, UpdateReportsSharedReferencesAndDeletesNothing)
{
    // Upper-cased, these form AB12 twice, X1 three times and UNICO once; only groups of two or
    // more are reported, with their counts.
    makeOlderDatabase({QStringLiteral("AB12"), QStringLiteral("ab12"), QStringLiteral("X1"),
                       QStringLiteral("x1"), QStringLiteral("X1"), QStringLiteral("UNICO")});

    const ScriptResult result =
        ScriptRunner::run(database.db(), updateScript(), ScriptRunner::OnError::Skip);
    ASSERT_EQ(result.failures.size(), 1);
    const QString reported = result.failures.first().error;
    EXPECT_TRUE(reported.contains(QStringLiteral("\"AB12\" (2 annunci), \"X1\" (3 annunci)")))
        << reported.toStdString();
    EXPECT_FALSE(reported.contains(QStringLiteral("UNICO")));
    EXPECT_TRUE(reported.contains(QStringLiteral("sarà ripetuto"))) << reported.toStdString();
    // Nothing was deleted and nothing was applied: all six rows, the plain index, number 0, and no
    // ZELK_AGGIORNAMENTO exception left behind.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ANNUNCI_IMMOBILI")).toInt(), 6);
    EXPECT_FALSE(hasIndex(kIndex, true));
    EXPECT_TRUE(hasIndex(QStringLiteral("IDX_ANNUNCI_RIFERIMENTO"), false));
    EXPECT_EQ(aggDb(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from RDB$EXCEPTIONS where "
                                   "RDB$EXCEPTION_NAME = 'ZELK_AGGIORNAMENTO'"))
                  .toInt(),
              0);

    // Once the agency has put the references right, the next check applies the update.
    {
        Transaction t(database.db());
        // Appends '-' and the row id to every reference except UNICO, so no two collide: for
        // example, ab12 with id 5 becomes ab12-5.
        executeStatement(t, QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO = "
                                           "RIFERIMENTO || '-' || ID_ANNUNCIO_IMMOBILE where "
                                           "RIFERIMENTO <> 'UNICO'"));
        t.commit();
    }
    const ScriptResult again =
        ScriptRunner::run(database.db(), updateScript(), ScriptRunner::OnError::Skip);
    EXPECT_TRUE(again.ok()) << again.failures.first().error.toStdString();
    EXPECT_TRUE(hasIndex(kIndex, true));
    EXPECT_EQ(aggDb(), 1);
}

// Two seats save the same new reference at once: the editor's check sees neither row, the
// index refuses the second even before the first has committed.
class ListingReferenceSeats : public ::testing::TestWithParam<bool> {};

TEST_P(ListingReferenceSeats, TheSecondOfTwoSimultaneousSavesIsRefused)
{
    // Runs once through a server and once embedded, on a copy of the shipped database in a
    // temporary directory.
    const bool throughServer = GetParam();
    tests::TempDir dir;
    std::unique_ptr<tests::FirebirdServer> server;
    ConnectionSettings settings;
    if (throughServer) {
        server = std::make_unique<tests::FirebirdServer>();
        settings = server->settings();
    } else {
        settings = {dir.file(QStringLiteral("Zelk.fdb")), QStringLiteral("SYSDBA"),
                    QStringLiteral("masterkey")};
        ASSERT_TRUE(
            QFile::copy(tests::TestDatabase::shippedDatabasePath(), settings.connectionString));
        // Makes the copied file readable and writable by its owner so both seats can write to it.
        QFile::setPermissions(settings.connectionString, QFile::ReadOwner | QFile::WriteOwner);
    }
    Database seatA;
    Database seatB;
    seatA.open(settings);
    seatB.open(settings);

    // The first seat's insert stays uncommitted while the second seat tries the same reference in
    // another case.
    Transaction first(seatA);
    insertListing(first, QStringLiteral("NUOVO-7"));
    // Returns while first is still open, so any refusal here came from the index before the first
    // save was committed.
    const std::optional<DbError> error = insertError(seatB, QStringLiteral("nuovo-7"));
    first.commit();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isUniqueViolation()) << error->what();
    EXPECT_EQ(error->objectName(), kIndex) << error->what();

    // After the first commit, a read-only count on the second seat finds exactly one NUOVO-7: the
    // first seat's row.
    Transaction check(seatB, TransactionMode::ReadOnly);
    EXPECT_EQ(selectValue(check, QStringLiteral("select count(*) from ANNUNCI_IMMOBILI where "
                                                "upper(RIFERIMENTO) = 'NUOVO-7'"))
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListingReferenceSeats, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Names the two instances Server and Embedded instead of numbering
                             // them.
                             return info.param ? "Server" : "Embedded";
                         });

} // namespace
