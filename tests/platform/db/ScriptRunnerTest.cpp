/*
 * Tests ScriptRunner in two parts. split cuts a script into ScriptStatement entries, each with its
 * text and the line it starts on. A terminator counts only outside quotes and comments, and SET
 * TERM can change it to several characters. run executes a script against the fixture's database
 * and returns a ScriptResult with the number of statements executed and each failure with its
 * statement and error text. With OnError::Skip it goes on after a failure. Without it, it stops
 * and undoes the work since the last COMMIT.
 */
#include "EmptyDatabase.h"

#include "platform/db/Query.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"

using namespace platform::db;

namespace {

TEST(ScriptSplit, TerminatorsOutsideQuotesAndCommentsWithSetTerm)
{
    // Every semicolon here except the real terminators is hidden: inside a comment, a quoted
    // string with a doubled quote, a trigger body under SET TERM, or a double-quoted identifier.
    // The last statement has no terminator yet is kept.
    const QString script =
        QStringLiteral("-- heading; with a semicolon\n"
                       "CREATE TABLE A (X VARCHAR(10));\n"
                       "INSERT INTO A VALUES ('a;b');\n"
                       "/* block ; comment */ INSERT INTO A VALUES ('it''s; ok');\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'x;y'; END^\n"
                       "SET TERM ; ^\n"
                       "\n"
                       "COMMIT WORK;\n"
                       "INSERT INTO A VALUES (\"q;\")");
    const QList<ScriptStatement> s = ScriptRunner::split(script);
    // The six statements are CREATE, INSERT, INSERT, the trigger, COMMIT and the final INSERT. The
    // SET TERM lines and the blank line give none.
    ASSERT_EQ(s.size(), 6);
    // A leading comment stays in the statement's text, and the statement's line is counted from
    // where the comment starts.
    EXPECT_EQ(s[0].text,
              QStringLiteral("-- heading; with a semicolon\nCREATE TABLE A (X VARCHAR(10))"));
    EXPECT_EQ(s[0].line, 1);
    EXPECT_EQ(s[1].text, QStringLiteral("INSERT INTO A VALUES ('a;b')"));
    EXPECT_EQ(s[1].line, 3);
    EXPECT_EQ(s[2].line, 4);
    EXPECT_EQ(s[3].text,
              QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'x;y'; END"));
    EXPECT_EQ(s[3].line, 6);
    EXPECT_EQ(s[4].text, QStringLiteral("COMMIT WORK"));
    EXPECT_EQ(s[4].line, 9);
    EXPECT_EQ(s[5].text, QStringLiteral("INSERT INTO A VALUES (\"q;\")"));
}

// Regression: after "SET TERM !! ;" the splitter stepped over two characters instead of the
// ";" it had just met, so the next statements began as "REATE ..." and "!\nCOMMIT", and the
// line numbers after it were off.
TEST(ScriptSplit, TerminatorsOfSeveralCharacters)
{
    const QString script = QStringLiteral("CREATE TABLE A (X INTEGER);\n"                 // 1
                                          "SET TERM !! ;\n"                               // 2
                                          "CREATE PROCEDURE P RETURNS (N INTEGER)\n"      // 3
                                          "AS BEGIN N = 1; SUSPEND; END !!\n"             // 4
                                          "SET TERM ; !!\n"                               // 5
                                          "COMMIT;\n"                                     // 6
                                          "SET TERM ^^^ ;CREATE TABLE B (Y INTEGER)^^^\n" // 7
                                          "SET TERM ;^^^\n"                               // 8
                                          "\n"                                            // 9
                                          "INSERT INTO A VALUES (1);");                   // 10
    const QList<ScriptStatement> s = ScriptRunner::split(script);
    const QList<ScriptStatement> expected{
        {QStringLiteral("CREATE TABLE A (X INTEGER)"), 1},
        {QStringLiteral("CREATE PROCEDURE P RETURNS (N INTEGER)\n"
                        "AS BEGIN N = 1; SUSPEND; END"),
         3},
        {QStringLiteral("COMMIT"), 6},
        {QStringLiteral("CREATE TABLE B (Y INTEGER)"), 7},
        {QStringLiteral("INSERT INTO A VALUES (1)"), 10},
    };
    ASSERT_EQ(s.size(), expected.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].text, expected[i].text) << i;
        EXPECT_EQ(s[i].line, expected[i].line) << i;
    }
}

TEST(ScriptSplit, CommentsAndBlanksAloneAreNoStatement)
{
    // Comments, blanks and empty statements between terminators yield nothing.
    EXPECT_TRUE(ScriptRunner::split(QStringLiteral("  -- nothing\n/* at all */ ;\n;")).isEmpty());
}

class ScriptRunnerTest : public tests::EmptyDatabase {};

TEST_F(ScriptRunnerTest, DefinitionsAreUsableByLaterStatementsAndTriggersRun)
{
    // The inserts rely on the trigger and generator defined earlier in the same script. The
    // trigger gives the two rows the IDs 1 and 2 from G.
    runScript(QStringLiteral("SET SQL DIALECT 1;\n"
                             "CREATE TABLE A (ID INTEGER NOT NULL, X VARCHAR(10));\n"
                             "CREATE GENERATOR G;\n"
                             "SET TERM ^ ;\n"
                             "CREATE TRIGGER A_BI FOR A BEFORE INSERT AS BEGIN\n"
                             "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G, 1);\n"
                             "END^\n"
                             "SET TERM ; ^\n"
                             "INSERT INTO A (X) VALUES ('uno');\n"
                             "INSERT INTO A (X) VALUES ('due');\n"));
    Transaction t(db);
    Query q(t, QStringLiteral("select ID, X from A order by ID"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("ID"), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("ID"), 2);
    EXPECT_EQ(q.asText("X"), QStringLiteral("due"));
}

// Regression: an update script in the Firebird manual's style stopped half done after its
// procedure had been committed.
TEST_F(ScriptRunnerTest, ScriptWithATwoCharacterTerminatorRunsToItsEnd)
{
    const ScriptResult result = ScriptRunner::run(
        db,
        QStringLiteral("CREATE TABLE A (X INTEGER);\n"
                       "SET TERM !! ;\n"
                       "CREATE PROCEDURE P RETURNS (N INTEGER) AS BEGIN N = 41; SUSPEND; END!!\n"
                       "SET TERM ; !!\n"
                       "COMMIT;\n"
                       "INSERT INTO A SELECT N + 1 FROM P;\n"
                       "INSERT INTO NO_SUCH_TABLE VALUES (1);\n"),
        ScriptRunner::OnError::Skip);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_EQ(result.failures[0].statement.line, 7);
    EXPECT_EQ(result.executed, 4);
    Transaction t(db, TransactionMode::ReadOnly);
    // P returns 41, so the insert after the COMMIT stores 42, which shows the script ran past its
    // procedure.
    EXPECT_EQ(selectValue(t, QStringLiteral("select X from A")), QVariant(42));
}

TEST_F(ScriptRunnerTest, SkipModeReportsEachFailureWithItsLineAndGoesOn)
{
    const ScriptResult r =
        ScriptRunner::run(db,
                          QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY);\n"
                                         "INSERT INTO A VALUES (1);\n"
                                         "INSERT INTO A VALUES (1);\n"
                                         "INSERT INTO NOWHERE VALUES (2);\n"
                                         "INSERT INTO A VALUES (3);\n"),
                          ScriptRunner::OnError::Skip);
    ASSERT_EQ(r.failures.size(), 2);
    EXPECT_EQ(r.failures[0].statement.line, 3);
    EXPECT_TRUE(r.failures[0].error.contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive))
        << r.failures[0].error.toStdString();
    EXPECT_EQ(r.failures[1].statement.line, 4);
    EXPECT_TRUE(r.failures[1].error.contains(QStringLiteral("NOWHERE")));
    EXPECT_EQ(r.executed, 3);
    Transaction t(db);
    EXPECT_EQ(selectValue(t, QStringLiteral("select count(*) from A")).toInt(), 2);
}

TEST_F(ScriptRunnerTest, StopModeUndoesTheWorkSinceTheLastCommit)
{
    const ScriptResult r =
        ScriptRunner::run(db, QStringLiteral("CREATE TABLE A (ID INTEGER);\n"
                                             "INSERT INTO A VALUES (1);\n"
                                             "COMMIT;\n"
                                             "INSERT INTO A VALUES (2);\n"
                                             "INSERT INTO A VALUES ('not a number');\n"
                                             "INSERT INTO A VALUES (4);\n"));
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].statement.line, 5);
    Transaction t(db);
    EXPECT_EQ(selectValue(t, QStringLiteral("select list(ID) from A")).toString(),
              QStringLiteral("1"));
}

TEST_F(ScriptRunnerTest, RefusesStatementsThatLeaveTheDatabase)
{
    const ScriptResult r = ScriptRunner::run(
        db, QStringLiteral("CREATE DATABASE '/tmp/other.fdb';\nSELECT 1 FROM RDB$DATABASE;"),
        ScriptRunner::OnError::Skip);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].statement.line, 1);
}

// Regression: a DDL statement whose commit failed rolled back the statements run since the
// previous commit, yet counted them as executed.
struct FailingCommitCase {
    const char *name;
    const char *script;
    int failedLine;   // 0: nothing fails
    const char *rows; // list(ID) of A at the end
};

// Combines the empty-database fixture with one FailingCommitCase per instantiation.
class ScriptRunnerCommitTest : public tests::EmptyDatabase,
                               public ::testing::WithParamInterface<FailingCommitCase> {};

TEST_P(ScriptRunnerCommitTest, FailingDdlCommitLosesOnlyThatStatement)
{
    const FailingCommitCase &c = GetParam();
    const ScriptResult r =
        ScriptRunner::run(db, QString::fromUtf8(c.script), ScriptRunner::OnError::Skip);
    // The expected number of executed statements comes from split of the same script.
    const int statements = int(ScriptRunner::split(QString::fromUtf8(c.script)).size());
    if (c.failedLine == 0) {
        EXPECT_TRUE(r.ok()) << r.failures.first().error.toStdString();
        EXPECT_EQ(r.executed, statements);
    } else {
        ASSERT_EQ(r.failures.size(), 1);
        EXPECT_EQ(r.failures[0].statement.line, c.failedLine);
        EXPECT_EQ(r.executed, statements - 1);
    }
    Transaction t(db, TransactionMode::ReadOnly);
    EXPECT_EQ(selectValue(t, QStringLiteral("select list(ID, ',') from (select ID from A "
                                            "order by ID)"))
                  .toString(),
              QString::fromUtf8(c.rows));
}

const FailingCommitCase kCommitCases[] = {
    {"UniqueIndexOnDuplicates",
     "CREATE TABLE A (ID INTEGER);\n"
     "INSERT INTO A VALUES (1);\n"
     "INSERT INTO A VALUES (1);\n"
     "CREATE UNIQUE INDEX A_ID ON A (ID);\n"
     "INSERT INTO A VALUES (2);\n",
     4, "1,1,2"},
    {"DropOfATableJustWritten",
     "CREATE TABLE A (ID INTEGER);\n"
     "CREATE TABLE B (ID INTEGER);\n"
     "INSERT INTO A VALUES (1);\n"
     "INSERT INTO B VALUES (1);\n"
     "DROP TABLE B;\n"
     "INSERT INTO A VALUES (2);\n",
     0, "1,2"},
};

// Each instantiation is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptRunnerCommitTest, ::testing::ValuesIn(kCommitCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
