// SIGTERM, SIGINT and SIGHUP while the database engine is loaded and attached.

#include "platform/db/StopSignals.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using platform::db::StopSignals;

namespace {

// Regression: the engine's own handler took SIGTERM and shut the attachment down, while the
// program went on and every later statement failed with "connection shutdown".
TEST(StopSignals, AFirstSignalIsARequestAndTheAttachmentStaysUsable)
{
    // The stop handlers are installed before any database call is made in this process.
    StopSignals::install();
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    int requested = 0;
    // requested changes only when stopRequested is emitted. runUntil below turns the event loop
    // for up to 30 s until that happens.
    QObject::connect(&StopSignals::instance(), &StopSignals::stopRequested,
                     [&](int signalNumber) { requested = signalNumber; });

    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("signals.fdb"));
    platform::db::Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    platform::db::Database db;
    db.open({path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});

    // The process sends SIGTERM to itself, so the signal arrives while the attachment opened above
    // is live.
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    tests::runUntil([&] { return requested != 0; }, 30000);
    EXPECT_EQ(requested, SIGTERM);
    EXPECT_TRUE(StopSignals::received());
    EXPECT_EQ(StopSignals::receivedSignal(), SIGTERM);

    // A statement after the signal shows that the attachment still works. An attachment that had
    // been shut down would fail here.
    platform::db::Transaction t(db, platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select 1 from RDB$DATABASE")),
              QVariant(1));
    t.commit();
}

TEST(StopSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce)
{
    // The "threadsafe" style re-runs the test binary to reach the death-test statement, instead of
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGHUP only marks a request. Once received() is true, SIGINT must end the child by that
    // signal. Otherwise the 30 s sleep and exit(0) would fail KilledBySignal(SIGINT).
    EXPECT_EXIT(
        {
            StopSignals::install();
            ::kill(::getpid(), SIGHUP);
            tests::waitUntil([] { return StopSignals::received(); }, 30000, 10);
            ::kill(::getpid(), SIGINT);
            QThread::sleep(30);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

} // namespace
