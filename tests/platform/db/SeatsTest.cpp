// Two seats on one database, as the agency's machines share it: once as two attachments of the
// embedded engine, once through a real Firebird server (tests/support/FirebirdServer.h).

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform::db;

namespace {

enum class Engine { Embedded, Server };

class SeatsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("seats.fdb"));
        const QString user = QStringLiteral("SYSDBA");
        const QString password = QStringLiteral("masterkey");
        Database::create(path, user, password);
        {
            Database db;
            db.open({path, user, password});
            const ScriptResult result = ScriptRunner::run(
                db, QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER,"
                                   " V VARCHAR(30));\n"
                                   "INSERT INTO A VALUES (1, 10, 'uno');\n"));
            ASSERT_TRUE(result.ok());
        }
        ConnectionSettings settings{path, user, password};
        if (GetParam() == Engine::Server) {
            server = std::make_unique<tests::FirebirdServer>(path);
            settings = server->settings();
        }
        seatA.open(settings);
        seatB.open(settings);
    }

    static QVariant valueOfN(Transaction &t)
    {
        return selectValue(t, QStringLiteral("select N from A where ID = 1"));
    }

    tests::TempDir dir;
    std::unique_ptr<tests::FirebirdServer> server;
    Database seatA;
    Database seatB;
};

TEST_P(SeatsTest, ASeatSeesWhatTheOtherCommittedAndNothingBefore)
{
    Transaction reader(seatB, TransactionMode::ReadOnly);
    EXPECT_EQ(valueOfN(reader), QVariant(10));

    Transaction writer(seatA);
    executeStatement(writer, QStringLiteral("update A set N = 11 where ID = 1"));
    EXPECT_EQ(valueOfN(reader), QVariant(10));
    writer.commit();
    // read_committed: the reader's own transaction, still open, sees the commit.
    EXPECT_EQ(valueOfN(reader), QVariant(11));
    reader.commit();
}

// Regression: a lock conflict reached the user as Firebird's "deadlock / update conflicts
// with concurrent update".
TEST_P(SeatsTest, LockConflictComesAtOnceInItalian)
{
    Transaction first(seatA);
    executeStatement(first, QStringLiteral("update A set N = 11 where ID = 1"));
    Transaction second(seatB);
    for (const QString &sql : {QStringLiteral("update A set N = 12 where ID = 1"),
                               QStringLiteral("delete from A where ID = 1")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            executeStatement(second, sql);
            ADD_FAILURE() << "the second seat must not wait nor overwrite";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.what();
            EXPECT_EQ(e.message(), DbError::lockConflictMessage());
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Il record è in uso da un'altra postazione")));
            EXPECT_TRUE(e.engineMessage().contains(QStringLiteral("concurrent update")))
                << e.engineMessage().toStdString();
        }
    }
    first.commit();
    // Once the first seat has committed, the second one's change goes through.
    EXPECT_EQ(executeStatement(second, QStringLiteral("update A set N = 12 where ID = 1")), 1);
    second.commit();
    Transaction check(seatA, TransactionMode::ReadOnly);
    EXPECT_EQ(valueOfN(check), QVariant(12));
}

// Regression: through a server an overlong text parameter and the ones after it arrived as
// null, and the UPDATE changed nothing while it reported success.
TEST_P(SeatsTest, OverlongTextIsRefusedAndTheRowStaysAsItWas)
{
    Transaction t(seatA);
    EXPECT_THROW(executeStatement(t, QStringLiteral("update A set V = ?, N = ? where ID = 1"),
                                  {QString(65546, QLatin1Char('x')), 99}),
                 DbError);
    t.commit();
    Transaction check(seatB, TransactionMode::ReadOnly);
    Query q(check, QStringLiteral("select N, V from A where ID = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), QVariant(10));
    EXPECT_EQ(q.value(1), QVariant(QStringLiteral("uno")));
}

INSTANTIATE_TEST_SUITE_P(Engines, SeatsTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return info.param == Engine::Embedded ? "Embedded" : "Server";
                         });

} // namespace
