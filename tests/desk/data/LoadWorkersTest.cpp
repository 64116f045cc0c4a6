// The reading threads: each task runs in a read-only transaction on an attachment of its own
// worker, at the same time as the others, and an error a task throws reaches the caller
// after every task has ended; a worker attaches again after a failure. Background tasks run
// without anyone waiting, ahead of what is queued after them.
#include "tests/support/TestDatabase.h"

#include "desk/data/LoadWorkers.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using desk::data::LoadWorkers;
using platform::db::Transaction;

TEST(LoadWorkers, TasksRunAtOnceOnAttachmentsOfTheirOwn)
{
    tests::TestDatabase db;
    LoadWorkers workers(2);
    // Both tasks must be running before either may end: they run at once or never end.
    std::mutex mutex;
    std::condition_variable cv;
    int started = 0;
    std::set<std::thread::id> threads;
    std::set<qint64> attachments;
    std::vector<LoadWorkers::Task> tasks;
    for (int i = 0; i < 2; ++i)
        tasks.push_back([&](Transaction &t) {
            const qint64 attachment =
                platform::db::selectValue(t, QStringLiteral("select current_connection from "
                                                            "rdb$database"))
                    .toLongLong();
            EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select MON$READ_ONLY from "
                                                                  "MON$TRANSACTIONS where "
                                                                  "MON$TRANSACTION_ID="
                                                                  "current_transaction"))
                          .toInt(),
                      1);
            std::unique_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
            attachments.insert(attachment);
            ++started;
            cv.notify_all();
            cv.wait(lock, [&] { return started == 2; });
        });
    workers.run(db.db().settings(), std::move(tasks));
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_EQ(attachments.size(), 2u);
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));

    // The attachments are kept for the next run.
    std::set<qint64> again;
    std::vector<LoadWorkers::Task> more;
    for (int i = 0; i < 6; ++i)
        more.push_back([&](Transaction &t) {
            const qint64 attachment =
                platform::db::selectValue(t, QStringLiteral("select current_connection from "
                                                            "rdb$database"))
                    .toLongLong();
            std::lock_guard lock(mutex);
            again.insert(attachment);
        });
    workers.run(db.db().settings(), std::move(more));
    for (qint64 a : again)
        EXPECT_TRUE(attachments.count(a)) << a;
}

TEST(LoadWorkers, AnErrorReachesTheCallerAfterEveryTaskEnded)
{
    tests::TestDatabase db;
    LoadWorkers workers(2);
    std::atomic<int> ended{0};
    std::vector<LoadWorkers::Task> tasks;
    tasks.push_back([&](Transaction &t) {
        platform::db::selectValue(t, QStringLiteral("select NO_SUCH_COLUMN from rdb$database"));
    });
    for (int i = 0; i < 4; ++i)
        tasks.push_back([&](Transaction &t) {
            platform::db::selectValue(t, QStringLiteral("select count(*) from COMUNI"));
            ++ended;
        });
    EXPECT_THROW(workers.run(db.db().settings(), std::move(tasks)), platform::db::DbError);
    EXPECT_EQ(ended.load(), 4);

    // After the failure the workers read again.
    int towns = 0;
    std::vector<LoadWorkers::Task> next;
    next.push_back([&](Transaction &t) {
        towns = platform::db::selectValue(t, QStringLiteral("select count(*) from COMUNI")).toInt();
    });
    workers.run(db.db().settings(), std::move(next));
    EXPECT_GT(towns, 0);
}

TEST(LoadWorkers, BackgroundTasksRunWithoutTheCallerAndBeforeLaterRuns)
{
    tests::TestDatabase db;
    LoadWorkers workers(2);
    // The background tasks wait until the caller lets them go: runInBackground() must return
    // while they cannot have ended.
    std::mutex mutex;
    std::condition_variable cv;
    bool go = false;
    std::vector<int> order;
    std::vector<LoadWorkers::Task> background;
    for (int i = 0; i < 2; ++i)
        background.push_back([&](Transaction &t) {
            platform::db::selectValue(t, QStringLiteral("select count(*) from COMUNI"));
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return go; });
            order.push_back(1);
        });
    // A failing one: its error is nobody's.
    background.push_back([](Transaction &t) {
        platform::db::selectValue(t, QStringLiteral("select NO_SUCH_COLUMN from rdb$database"));
    });
    workers.runInBackground(db.db().settings(), std::move(background));
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty());
        go = true;
    }
    cv.notify_all();

    // A run queued after them starts once they have been taken, and does not see their error.
    std::vector<LoadWorkers::Task> later;
    later.push_back([&](Transaction &t) {
        platform::db::selectValue(t, QStringLiteral("select count(*) from COMUNI"));
        std::lock_guard lock(mutex);
        order.push_back(2);
    });
    EXPECT_NO_THROW(workers.run(db.db().settings(), std::move(later)));
    workers.settle();
    std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), 1);
}
