// The indexes on the client's name: in the shipped schema, and brought to an older database
// by database update 2, which raises the update number only from update 1.

#include "SchemaProbe.h"

#include "platform/db/Query.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The two index names checked here; hasBoth() looks both up as non-unique, and the first test loop
// drops them by these same names in literal SQL.
const QString kAscending = QStringLiteral("IDX_CLIENTI_DESCR");
const QString kDescending = QStringLiteral("IDX_CLIENTI_DESCR_DESC");

class ClientNameIndex : public ::testing::Test {
protected:
    // True only when both indexes exist as non-unique indexes; if either is missing the result is
    // false, which is how the loop decides whether a drop is needed.
    bool hasBoth()
    {
        return tests::hasIndex(database.db(), kAscending, false) &&
               tests::hasIndex(database.db(), kDescending, false);
    }
    // With OnError::Skip a failing statement is collected in result.failures and the script goes
    // on, so the assertion prints the first failure's error; as a gtest fatal assertion in a
    // helper, it returns from this helper only.
    void run(const QString &script)
    {
        const ScriptResult result =
            ScriptRunner::run(database.db(), script, ScriptRunner::OnError::Skip);
        ASSERT_TRUE(result.ok()) << result.failures.first().error.toStdString();
    }
    void setUpdateNumber(int number)
    {
        // Committed in a transaction of its own, so the update script run next reads the new
        // AGG_DB value.
        Transaction t(database.db());
        executeStatement(t, QStringLiteral("update OPZIONI set AGG_DB = ? where ID = 0"), {number});
        t.commit();
    }
    QString update() { return tests::updateScript(QStringLiteral("002-client-name-index.sql")); }

    tests::TestDatabase database;
};

TEST_F(ClientNameIndex, TheShippedSchemaHasBothIndexes)
{
    EXPECT_TRUE(hasBoth());
}

// The number each start number ends at, and the indexes there afterwards either way.
TEST_F(ClientNameIndex, UpdateCreatesWhatIsMissingAndRaisesTheNumberOnlyAfterUpdateOne)
{
    struct Case {
        bool indexesBefore;
        int numberBefore;
        int numberAfter;
    };
    // Each case starts from the state the one before left. The update recreates the indexes every
    // time, so the third case must drop them again, and the fourth, which wants them present,
    // relies on the third's update. The number goes from 1 to 2 in both directions, stays 0 from
    // 0, and stays 2 from 2.
    const Case cases[] = {{true, 1, 2}, {false, 1, 2}, {false, 0, 0}, {true, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "indexes " << c.indexesBefore << ", number " << c.numberBefore);
        // Drops only when the case wants the indexes absent and they are there; the ASSERT_EQ
        // after it then confirms the starting state.
        if (!c.indexesBefore && hasBoth())
            run(QStringLiteral("DROP INDEX IDX_CLIENTI_DESCR;\n"
                               "DROP INDEX IDX_CLIENTI_DESCR_DESC;\n"));
        ASSERT_EQ(hasBoth(), c.indexesBefore);
        setUpdateNumber(c.numberBefore);

        run(update());
        EXPECT_TRUE(hasBoth());
        EXPECT_EQ(tests::updateNumber(database.db()), c.numberAfter);
    }
}

} // namespace
