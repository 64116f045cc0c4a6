/*
 * Exercises Query and its helpers against the empty database the base fixture creates for each
 * test: binding values by name or by position, reading them back through the typed getters,
 * telling nulls apart, refusing currency, text and blob input the engine cannot hold whole,
 * resolving columns by name, counting rows affected, reading generators, chunking long ID lists,
 * viewing raw bytes and recovering from fetch errors. SetUp adds tables R and K and generator
 * GEN_R. Each test opens its own Transaction and works through Query directly or through
 * executeStatement and selectValue. A write that a later transaction must see is committed first.
 */
#include "EmptyDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/IdList.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Cp1252.h"

#include <limits>

using namespace platform::db;

namespace {

class QueryTest : public tests::EmptyDatabase {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since it creates and opens the database that runScript
        // writes into.
        EmptyDatabase::SetUp();
        // R has one column for each bound type: INTEGER, SMALLINT, DOUBLE PRECISION, DATE,
        // VARCHAR, CHAR(3), text BLOB and NUMERIC(15,2). K points at R through ID_R so that the
        // column-name tests meet two columns called ID and V. GEN_R feeds generatorValue.
        runScript(QStringLiteral(
            "CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, S SMALLINT,"
            " D DOUBLE PRECISION, T DATE, V VARCHAR(20), C CHAR(3), M BLOB SUB_TYPE TEXT,"
            " P NUMERIC(15,2));\n"
            "CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, ID_R INTEGER, V VARCHAR(20));\n"
            "CREATE GENERATOR GEN_R;\n"));
    }

    // Commits in a transaction of its own, so the row is visible to any transaction the test opens
    // afterwards.
    void insertRow(int id)
    {
        Transaction t(db);
        executeStatement(t, QStringLiteral("insert into R (ID) values (?)"), {id});
        t.commit();
    }
};

TEST_F(QueryTest, TypedValuesRoundTrip)
{
    // Carries milliseconds, so the round trip also checks that the time of day survives, not just
    // the date. The fixture's database uses dialect 1, where a DATE column holds a time of day
    // too.
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 30, 15, 250));
    // The euro sign and the curly quotes are outside Latin-1 but inside code page 1252, so the
    // text checks the mapping beyond the first 256 code points.
    const QString accented = QStringLiteral("Città perché € “x”");
    {
        Transaction t(db);
        Query q(t, QStringLiteral("insert into R (ID, I, S, D, T, V, C, M, P) values "
                                  "(:ID, :I, :S, :D, :T, :V, :C, :M, :P)"));
        q.bindInt(QStringLiteral("ID"), 1);
        // Close to the INTEGER minimum.
        q.bindInt(QStringLiteral("I"), -2147483647);
        // SMALLINT's minimum, the edge of its range.
        q.bindSmallInt(QStringLiteral("S"), -32768);
        q.bindDouble(QStringLiteral("D"), 80.1);
        q.bindTimestamp(QStringLiteral("T"), when);
        q.bindText(QStringLiteral("V"), accented);
        q.bindText(QStringLiteral("C"), QStringLiteral("S"));
        q.bindMemo(QStringLiteral("M"), accented + QStringLiteral("\r\nriga due"));
        q.bindCurrency(QStringLiteral("P"), 1250.5);
        q.execute();
        EXPECT_EQ(q.rowsAffected(), 1);
        t.commit();
    }
    Transaction t(db, TransactionMode::ReadOnly);
    Query q(t, QStringLiteral("select * from R"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("I"), -2147483647);
    // A SMALLINT column is read through asInt as well.
    EXPECT_EQ(q.asInt("S"), -32768);
    EXPECT_DOUBLE_EQ(q.asDouble("D"), 80.1);
    EXPECT_EQ(q.asTimestamp("T"), when);
    EXPECT_EQ(q.asText("V"), accented);
    EXPECT_EQ(q.asText("C"), QStringLiteral("S  ")); // CHAR keeps Firebird's padding
    EXPECT_EQ(q.asText("M"), accented + QStringLiteral("\r\nriga due"));
    EXPECT_DOUBLE_EQ(q.asDouble("P"), 1250.5);
    // value() gives a QVariant typed by the column, here Int for INTEGER.
    EXPECT_EQ(q.value("I").typeId(), QMetaType::Int);
    EXPECT_EQ(q.value("V").toString(), accented);
    EXPECT_FALSE(q.next());
}

TEST_F(QueryTest, NullsAreToldApartFromZeroAndEmptyText)
{
    Transaction t(db);
    Query ins(t, QStringLiteral("insert into R (ID, I, V, M, T) values (?, ?, ?, ?, ?)"));
    // Row 1 binds an invalid QVariant to every column but ID, which must store SQL null.
    ins.bind(0, 1);
    ins.bind(1, QVariant());
    ins.bind(2, QVariant());
    ins.bind(3, QVariant());
    ins.bind(4, QVariant());
    ins.execute();
    ins.bind(0, 2);
    ins.bind(1, 0);
    // A non-null empty string, unlike QString(), so it must arrive as '' rather than as null.
    ins.bind(2, QString(QLatin1String("")));
    ins.bind(3, QString(QLatin1String("")));
    ins.bind(4, QDateTime());
    ins.execute();
    // IS_EMPTY lets the server itself confirm that row 2 holds '' and not null.
    Query q(t, QStringLiteral("select I, V, M, T, (V = '') IS_EMPTY from R order by ID"));
    q.execute();
    ASSERT_TRUE(q.next());
    for (const char *c : {"I", "V", "M", "T"})
        EXPECT_TRUE(q.isNull(QString::fromLatin1(c))) << c;
    EXPECT_FALSE(q.value("V").isValid());
    // The getters give 0 and a null QString for a null column, so isNull is the only way to tell
    // null from zero.
    EXPECT_EQ(q.asInt("I"), 0);
    EXPECT_EQ(q.asText("V"), QString());
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.isNull("I"));
    EXPECT_FALSE(q.isNull("V"));
    EXPECT_TRUE(q.value("IS_EMPTY").toBool());
    EXPECT_TRUE(q.isNull("T")); // an invalid date-time binds as null
}

TEST_F(QueryTest, CurrencyIsRoundedToFourDecimals)
{
    Transaction t(db);
    Query q(t, QStringLiteral("select cast(? as double precision) from RDB$DATABASE"));
    q.bindText(0, QString()); // replaced below; checks rebinding of another type
    // 0.123456 rounded to four decimals is 0.1235, and that is the value the cast hands back.
    q.bindCurrency(QStringLiteral("0"), 0.123456);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.asDouble(0), 0.1235);
}

// Regression: a currency beyond 64 bits of ten-thousandths was bound as whatever llround gave
// (99999999999999999999 was stored as -922337203685477.58), without a word.
TEST_F(QueryTest, CurrencyBeyondTheEnginesRangeIsRefusedAndStoresNothing)
{
    // Each value is either beyond a signed 64-bit count of ten-thousandths (at most
    // 922337203685477.5807), or not a finite number. 922337203685477.6 lies just over that limit.
    const double refused[] = {99999999999999999999.0,
                              1e15,
                              -1e15,
                              922337203685477.6,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (double value : refused) {
        SCOPED_TRACE(value);
        Transaction t(db);
        // D is a DOUBLE column, so any refusal has to come from bindCurrency's own range check and
        // not from the column type.
        Query q(t, QStringLiteral("insert into R (ID, D) values (1, :PREZZO)"));
        try {
            // The refusal may surface at bind or at execute. Either way a DbError is expected.
            q.bindCurrency(QStringLiteral("PREZZO"), value);
            q.execute();
            ADD_FAILURE() << "bound";
        } catch (const DbError &e) {
            // The message must say that the value is out of range and must name the parameter.
            EXPECT_TRUE(e.message().contains(QStringLiteral("fuori dall'intervallo")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("PREZZO")));
        }
        // Counting inside the same transaction shows that nothing was inserted.
        EXPECT_EQ(selectValue(t, QStringLiteral("select count(*) from R")).toInt(), 0);
    }
    // The largest prices the engine holds are bound as they are.
    for (double value : {922337203685477.0, -922337203685477.0, 99999999999.99}) {
        Transaction t(db);
        Query q(t, QStringLiteral("select cast(? as double precision) from RDB$DATABASE"));
        q.bindCurrency(QStringLiteral("0"), value);
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.asDouble(0), value);
    }
}

TEST_F(QueryTest, BlobOfSeveralMegabytes)
{
    QString big;
    big.reserve(6 * 1024 * 1024);
    // Stops once the text reaches 6,291,456 characters, so the last line can overshoot that size a
    // little.
    for (int i = 0; big.size() < 6 * 1024 * 1024; ++i)
        big += QStringLiteral("riga %1 àèìòù €\r\n").arg(i);
    {
        Transaction t(db);
        // The text goes to the text BLOB column M as a positional parameter.
        executeStatement(t, QStringLiteral("insert into R (ID, M) values (?, ?)"), {1, big});
        t.commit();
    }
    Transaction t(db);
    EXPECT_EQ(selectValue(t, QStringLiteral("select M from R")).toString(), big);
}

TEST_F(QueryTest, TextOutsideTheCodePageStoresNothing)
{
    Transaction t(db);
    Query q(t, QStringLiteral("insert into R (ID, V) values (1, :V)"));
    // Ł is outside code page 1252, so the refusal comes while binding, before the query runs.
    EXPECT_THROW(q.bindText(QStringLiteral("V"), QStringLiteral("Łódź")),
                 platform::text::EncodingError);
    // The emoji is outside code page 1252 as well. executeStatement must throw the same
    // EncodingError.
    EXPECT_THROW(executeStatement(t, QStringLiteral("insert into R (ID, V) values (?, ?)"),
                                  {2, QStringLiteral("casa 🏠")}),
                 platform::text::EncodingError);
    // Committing after both failures and counting from a new transaction shows that neither insert
    // reached the database.
    t.commit();
    Transaction r(db);
    EXPECT_EQ(selectValue(r, QStringLiteral("select count(*) from R")).toInt(), 0);
}

TEST_F(QueryTest, RepeatedNamesAndReExecutionWithNewValues)
{
    Transaction t(db);
    // :ID appears three times. Binding "id" in lower case sets all three, so a name matches each
    // of its occurrences regardless of case.
    Query ins(t, QStringLiteral("insert into R (ID, I, D) values (:ID, :ID * 10, :ID)"));
    for (int id = 1; id <= 50; ++id) {
        ins.bindInt(QStringLiteral("id"), id);
        ins.execute();
    }
    Query q(t, QStringLiteral("select sum(I), count(*) from R where D between :LO and :HI"));
    q.bindDouble(QStringLiteral("LO"), 11);
    q.bindDouble(QStringLiteral("HI"), 20);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 1550);
    EXPECT_EQ(q.asInt(1), 10);
    // An unknown parameter name throws instead of being ignored.
    EXPECT_THROW(q.bindInt(QStringLiteral("NOPE"), 1), DbError);
}

TEST_F(QueryTest, ColumnsByNameAmbiguousOrQualified)
{
    Transaction t(db);
    executeStatement(t, QStringLiteral("insert into R (ID, V) values (1, 'r')"));
    executeStatement(t, QStringLiteral("insert into K (ID, ID_R, V) values (7, 1, 'k')"));
    Query q(t, QStringLiteral("select R.ID, K.ID, R.V, K.V KV from R join K on K.ID_R = R.ID"));
    q.execute();
    ASSERT_TRUE(q.next());
    // "ID" matches both R.ID and K.ID, so the lookup refuses it as ambiguous.
    EXPECT_THROW(q.asInt("ID"), DbError);
    EXPECT_EQ(q.asInt("R.ID"), 1);
    // A qualified name resolves regardless of case.
    EXPECT_EQ(q.asInt("k.id"), 7);
    // Only one column is still named V, because K's V is aliased KV.
    EXPECT_EQ(q.asText("v"), QStringLiteral("r"));
    EXPECT_EQ(q.asText("KV"), QStringLiteral("k"));
    EXPECT_THROW(q.asText("MISSING"), DbError);
    EXPECT_EQ(q.columnCount(), 4);
}

TEST_F(QueryTest, RowsAffectedByUpdateAndDelete)
{
    for (int id = 1; id <= 5; ++id)
        insertRow(id);
    Transaction t(db);
    // IDs 3, 4 and 5 match, so 3. executeStatement returns the rows affected.
    EXPECT_EQ(executeStatement(t, QStringLiteral("update R set I = 1 where ID > ?"), {2}), 3);
    EXPECT_EQ(executeStatement(t, QStringLiteral("update R set I = 1 where ID = 99")), 0);
    EXPECT_EQ(executeStatement(t, QStringLiteral("delete from R")), 5);
}

TEST_F(QueryTest, GeneratorValuesAndRefusedNames)
{
    Transaction t(db);
    // The default step is 1, so each call advances GEN_R and returns the new value.
    EXPECT_EQ(generatorValue(t, QStringLiteral("GEN_R")), 1);
    EXPECT_EQ(generatorValue(t, QStringLiteral("GEN_R")), 2);
    // A step of 0 reads the current value without advancing it.
    EXPECT_EQ(generatorValue(t, QStringLiteral("GEN_R"), 0), 2);
    // A name carrying extra SQL text is refused with a DbError instead of being spliced into the
    // statement.
    EXPECT_THROW(generatorValue(t, QStringLiteral("GEN_R,1) from RDB$DATABASE --")), DbError);
}

TEST_F(QueryTest, LongIdListsWorkInChunksAndAnOverlongInIsAClearError)
{
    {
        Transaction t(db);
        Query ins(t, QStringLiteral("insert into R (ID) values (?)"));
        // Re-executes one prepared insert with a new positional value each time.
        for (int id = 1; id <= 6000; ++id) {
            ins.bindInt(0, id);
            ins.execute();
        }
        t.commit();
    }
    QList<int> ids;
    for (int id = 1; id <= 10000; id += 2)
        ids.append(id); // 5000 IDs, half of them present
    Transaction t(db);
    int found = 0;
    // The 5000 odd IDs are 1 to 9999. The rows present are 1 to 6000, so 3000 of the IDs match.
    // forEachIdChunk passes short enough pieces, and placeholders builds one ? per ID.
    forEachIdChunk(ids, [&](const QList<int> &chunk) {
        Query q(t, QStringLiteral("select count(*) from R where ID in (%1)")
                       .arg(placeholders(int(chunk.size()))));
        for (int i = 0; i < chunk.size(); ++i)
            q.bindInt(i, chunk[i]);
        q.execute();
        ASSERT_TRUE(q.next());
        found += q.asInt(0);
    });
    EXPECT_EQ(found, 3000);

    // A single IN list of 5000 placeholders is beyond what the engine accepts, and must fail at
    // execute with a DbError.
    Query all(t, QStringLiteral("select count(*) from R where ID in (%1)").arg(placeholders(5000)));
    EXPECT_THROW(all.execute(), DbError);
}

TEST_F(QueryTest, LikeWithTypedTextLongerThanTheColumn)
{
    insertRow(1);
    Transaction t(db);
    // The cast lets the 202-character pattern be longer than V's 20 characters without a
    // conversion error. Row 1's V is null, so the count is 0.
    Query q(t, QStringLiteral("select count(*) from R where upper(V) like "
                              "upper(cast(? as varchar(300)))"));
    q.bindText(0, QStringLiteral("%") + QString(200, QLatin1Char('a')) + QStringLiteral("%"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 0);
}

// Regression: a text of 64 KiB or more bound to a VARCHAR column had its length wrap round
// (65,546 characters stored as 10) and through a server arrived as null.
TEST_F(QueryTest, LongTextForANonBlobColumnIsStoredWholeOrRefusedNeverCut)
{
    runScript(QStringLiteral("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, W VARCHAR(32765),"
                             " N VARCHAR(20));"));
    struct Case {
        int length;
        bool stored;
    };
    int id = 0;
    // The cases are: 32765, the declared maximum, which is stored; one over the column's size; the
    // values around 65536, where a 16-bit length wraps; and one far beyond.
    for (const Case c : {Case{32765, true}, Case{32766, false}, Case{65535, false},
                         Case{65536, false}, Case{65546, false}, Case{200000, false}}) {
        SCOPED_TRACE(c.length);
        ++id;
        const QString text(c.length, QLatin1Char('x'));
        Transaction t(db);
        Query insert(t, QStringLiteral("insert into L (ID, W, N) values (:ID, :W, :N)"));
        insert.bindInt(QStringLiteral("ID"), id);
        insert.bindText(QStringLiteral("W"), text);
        // N is bound after W, so the case also covers a parameter that follows the overlong one.
        insert.bindText(QStringLiteral("N"), QStringLiteral("dopo"));
        if (c.stored) {
            insert.execute();
        } else {
            try {
                insert.execute();
                ADD_FAILURE() << "stored";
            } catch (const DbError &e) {
                // The error must name the parameter and the length that was refused.
                EXPECT_TRUE(e.message().contains(QStringLiteral(":W"))) << e.what();
                EXPECT_TRUE(e.message().contains(QString::number(c.length))) << e.what();
            }
        }
        // Committing even after a refusal lets the read below show exactly what reached the table.
        t.commit();
        Transaction r(db, TransactionMode::ReadOnly);
        const QVariant stored =
            selectValue(r, QStringLiteral("select W from L where ID = ?"), {id});
        // When the insert is refused there is no row, and selectValue yields an invalid QVariant.
        EXPECT_EQ(stored, c.stored ? QVariant(text) : QVariant());
    }
}

// Regression: the same wrap made an UPDATE change nothing while reporting success.
TEST_F(QueryTest, UpdateWithAnOverlongTextFailsAndKeepsTheRow)
{
    insertRow(1);
    Transaction t(db);
    EXPECT_THROW(executeStatement(t, QStringLiteral("update R set V = ?, I = ? where ID = ?"),
                                  {QString(65546, QLatin1Char('y')), 7, 1}),
                 DbError);
    EXPECT_EQ(selectValue(t, QStringLiteral("select I from R where ID = 1")), QVariant());
    // A memo parameter takes any length.
    const QString memo(65546, QLatin1Char('m'));
    // M is a text BLOB, so a 65546-character parameter is stored whole there.
    executeStatement(t, QStringLiteral("update R set M = ? where ID = 1"), {memo});
    EXPECT_EQ(selectValue(t, QStringLiteral("select M from R where ID = 1")), QVariant(memo));
}

TEST_F(QueryTest, AStatementErrorCarriesFirebirdsText)
{
    Transaction t(db);
    try {
        executeStatement(t, QStringLiteral("select * from NO_SUCH_TABLE"));
        FAIL();
    } catch (const DbError &e) {
        // The DbError keeps Firebird's own message, which names the table.
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.what();
    }
    // The transaction is still usable after a failed statement.
    EXPECT_EQ(selectValue(t, QStringLiteral("select 1 from RDB$DATABASE")).toInt(), 1);
}

TEST_F(QueryTest, ViewBytesShowsEachRowsTextInPlace)
{
    const QString accented = QStringLiteral("Città €");
    {
        Transaction t(db);
        executeStatement(t, QStringLiteral("insert into R (ID, I, V, C, M) values (?, ?, ?, ?, ?)"),
                         {1, 7, accented, QStringLiteral("S"), QStringLiteral("memo")});
        executeStatement(t, QStringLiteral("insert into R (ID) values (2)"));
        executeStatement(t, QStringLiteral("insert into R (ID, V) values (?, ?)"),
                         {3, QStringLiteral("")});
        t.commit();
    }
    Transaction t(db, TransactionMode::ReadOnly);
    Query q(t, QStringLiteral("select V, C, M, I from R order by ID"));
    q.execute();
    QByteArrayView view;
    ASSERT_TRUE(q.next());
    // viewBytes returns true for a text column and points the view at the row's stored code-page
    // 1252 bytes.
    ASSERT_TRUE(q.viewBytes(0, view));
    EXPECT_EQ(view, platform::text::encodeCp1252(accented));
    ASSERT_TRUE(q.viewBytes(1, view));
    EXPECT_EQ(view, QByteArrayView("S  ")); // CHAR keeps Firebird's padding
    // A blob or a number is read by the other getters; the view is left as it was.
    EXPECT_FALSE(q.viewBytes(2, view));
    EXPECT_FALSE(q.viewBytes(3, view));
    EXPECT_EQ(view, QByteArrayView("S  "));
    ASSERT_TRUE(q.next());
    // Row 2 was inserted with only ID, so its V is null.
    EXPECT_FALSE(q.viewBytes(0, view)); // null
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.viewBytes(0, view));
    EXPECT_TRUE(view.isEmpty()); // empty, not null
    EXPECT_FALSE(q.next());
}

// Regression: the status kept for a cursor's fetches must not carry one fetch's error into
// the next cursor's.
TEST_F(QueryTest, AFetchErrorIsThrownAndTheNextCursorFetchesCleanly)
{
    for (int id = 1; id <= 3; ++id)
        insertRow(id);
    Transaction t(db, TransactionMode::ReadOnly);
    // Row 1 divides 10 by -1. Row 2 divides by zero, so the second fetch throws.
    Query q(t, QStringLiteral("select 10 / (ID - cast(:AT as integer)) from R order by ID"));
    q.bindInt(QStringLiteral("AT"), 2);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_THROW(q.next(), DbError);
    // With AT = 0 every divisor is nonzero. Fetching all three rows shows that the earlier failure
    // left nothing behind.
    q.bindInt(QStringLiteral("AT"), 0);
    q.execute();
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 3);
}

} // namespace
