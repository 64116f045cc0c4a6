/*
 * Checks that Query::kind reports what Firebird says when it prepares a statement, not what the
 * first word of the text suggests. Leading whitespace, comments, a WITH clause or mixed case still
 * give Select, and a comment before DELETE still gives Delete. The fixture adds a table A and a
 * generator G to tests::EmptyDatabase so that every statement refers to objects that exist.
 */
#include "EmptyDatabase.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace platform::db;

namespace {

class StatementKindTest : public tests::EmptyDatabase {
protected:
    void SetUp() override
    {
        EmptyDatabase::SetUp();
        runScript(QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER);"
                                 "CREATE GENERATOR G;"));
    }
};

struct KindCase {
    const char *sql;
    StatementKind kind;
};

// What Firebird reports at prepare tells a query from other statements, whatever the text
// looks like at its start.
TEST_F(StatementKindTest, FirebirdReportsTheTypeAtPrepare)
{
    // Each statement is only built as a Query and asked for its kind. No execute is called, so the
    // DELETE and CREATE TABLE texts change nothing.
    const KindCase cases[] = {
        {"select * from A", StatementKind::Select},
        {"   \r\n\tselect * from A", StatementKind::Select},
        {"/* elenco */ select * from A", StatementKind::Select},
        {"-- elenco\nselect * from A", StatementKind::Select},
        {"with X as (select ID from A) select * from X", StatementKind::Select},
        {"SeLeCt count(*) from A", StatementKind::Select},
        {"select * from A for update", StatementKind::SelectForUpdate},
        {"insert into A values (1, 2)", StatementKind::Insert},
        {"  update A set N = 3", StatementKind::Update},
        {"delete from A", StatementKind::Delete},
        {"/* selezione */ delete from A", StatementKind::Delete},
        {"create table B (X integer)", StatementKind::Ddl},
        {"execute block as begin end", StatementKind::ExecProcedure},
    };
    Transaction t(db);
    for (const KindCase &c : cases) {
        Query q(t, QString::fromUtf8(c.sql));
        EXPECT_EQ(q.kind(), c.kind) << c.sql;
    }
    Query generator(t, QStringLiteral("SET GENERATOR G TO 5"));
    const StatementKind kind = generator.kind();
    // SET GENERATOR is accepted whether it is reported as its own kind or as DDL.
    EXPECT_TRUE(kind == StatementKind::SetGenerator || kind == StatementKind::Ddl);
    // The rollback ends the transaction without committing anything, so the database stays as
    // SetUp left it.
    t.rollback();
}

} // namespace
