// The stamps that tell a fill that a table still holds what an earlier read saw: read whole or
// in two halves, each half in a snapshot of its own, with writers committing in between.
#include "tests/platform/db/EmptyDatabase.h"

#include "desk/data/TableStamp.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using desk::data::StampedTable;
using desk::data::TableStamp;
using platform::db::executeStatement;
using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

namespace {

class TableStampTest : public tests::EmptyDatabase {
protected:
    void SetUp() override
    {
        EmptyDatabase::SetUp();
        runScript(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER);"
                                 "INSERT INTO T VALUES (1, 1); INSERT INTO T VALUES (2, 2);"
                                 "INSERT INTO T VALUES (-3, 3); INSERT INTO T VALUES (4, 4);"));
    }

    qint64 oldestActiveNow()
    {
        Transaction t(db, TransactionMode::Snapshot);
        return t.oldestActive();
    }

    // A read of the table or of one half of it, in a snapshot of its own, as a fill reads.
    StampedTable read(qint64 since, int half = -1)
    {
        StampedTable out{QStringLiteral("T"), TableStamp::from(since), half, QStringLiteral("ID")};
        const QString condition = out.condition();
        Transaction t(db, TransactionMode::Snapshot);
        Query q(t, QStringLiteral("select RDB$RECORD_VERSION from T") +
                       (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition));
        q.execute();
        while (q.next())
            out.stamp.count(q.asBigInt(0));
        t.commit();
        return out;
    }

    bool unchanged(const std::vector<StampedTable> &tables)
    {
        Transaction t(db, TransactionMode::Snapshot);
        return StampedTable::unchanged(t, tables);
    }

    void write(const QString &sql)
    {
        Transaction t(db);
        executeStatement(t, sql);
        t.commit();
    }
};

} // namespace

TEST_F(TableStampTest, EveryKindOfChangeIsSeenAndNothingElse)
{
    const QStringList changes = {
        QStringLiteral("update T set N = N where ID = 1"), // the same value: a change
        QStringLiteral("insert into T values (5, 5)"),
        QStringLiteral("delete from T where ID = 2"),
        QStringLiteral("update T set ID = 6 where ID = 4"),
    };
    for (const QString &change : changes) {
        SCOPED_TRACE(change.toStdString());
        const StampedTable whole = read(oldestActiveNow());
        EXPECT_TRUE(unchanged({whole}));
        write(change);
        EXPECT_FALSE(unchanged({whole}));
        EXPECT_TRUE(unchanged({read(oldestActiveNow())}));
    }
    // A write rolled back is no change.
    const StampedTable whole = read(oldestActiveNow());
    {
        Transaction t(db);
        executeStatement(t, QStringLiteral("update T set N = 9 where ID = 1"));
        t.rollback();
    }
    EXPECT_TRUE(unchanged({whole}));
}

TEST_F(TableStampTest, HalvesReadApartAreCheckedApart)
{
    // The halves by the parity of the ID, the negative odd ID in the second.
    constexpr int even = 0;
    constexpr int odd = 1;
    const qint64 since = oldestActiveNow();
    const StampedTable first = read(since, even);
    // Committed between the two reads, in one transaction: seen by the second half only.
    {
        Transaction t(db);
        executeStatement(t, QStringLiteral("insert into T values (12, 12)"));
        executeStatement(t, QStringLiteral("update T set N = 11 where ID = 1"));
        t.commit();
    }
    const StampedTable second = read(since, odd);
    EXPECT_EQ(first.stamp.rows + second.stamp.rows, 4);
    EXPECT_FALSE(unchanged({first, second})); // the even half gained row 12
    // The odd half lost the row it saw written, the even half what it never saw: the whole
    // table holds as many rows of as many versions as the two reads together, yet it changed.
    write(QStringLiteral("delete from T where ID = 1"));
    EXPECT_FALSE(unchanged({first, second}));
    EXPECT_FALSE(unchanged({second}));
    EXPECT_TRUE(unchanged({read(oldestActiveNow(), even), read(oldestActiveNow(), odd)}));
}

TEST_F(TableStampTest, AWriterOpenAcrossTheReadIsSeenOnceItCommits)
{
    Transaction editor(db);
    executeStatement(editor, QStringLiteral("update T set N = 7 where ID = 2"));
    const StampedTable whole = read(oldestActiveNow());
    EXPECT_TRUE(unchanged({whole}));
    editor.commit();
    EXPECT_FALSE(unchanged({whole}));
}
