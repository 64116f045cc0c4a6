/*
 * Starts two background reads as the program opens, and later hands their result to the first fill
 * that loads the index. start() takes the oldest active transaction, then gives the workers two
 * tasks: one reads the requests, the other counts tables and reads each request list. Both tasks
 * share one Shared through a shared_ptr, so it lives until the last task ends. The task that ends
 * last attaches the lists, builds a requests-only index and publishes it under warmMutex. adopt()
 * runs on the GUI thread and moves that result into MatchData unless the index was already loaded.
 */
#include "desk/data/WarmUp.h"

#include "desk/data/MatchData.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

namespace {

constexpr const auto &kLists = MatchDataLoader::kLists;
constexpr size_t kListCount = MatchDataLoader::kListCount;

// The two readers' parts: whichever ends last puts the requests together and hands them
// over, unless either failed.
struct Shared {
    explicit Shared(MatchData &d) : data(d) {}
    MatchData &data;
    std::unique_ptr<WarmRequests> read = std::make_unique<WarmRequests>();
    // Starts at the number of tasks. Each task decrements it once, whether it succeeded or threw,
    // so only one of them sees zero and may hand over.
    std::atomic<int> running{2};
    std::atomic<bool> failed{false};

    void checkStopping() const
    {
        // The program is closing: the rest is not worth waiting for.
        if (data.workers.stopping())
            throw std::runtime_error("warm-up stopped");
    }

    void run(const std::function<void()> &part)
    {
        try {
            checkStopping();
            part();
        } catch (...) {
            // Set before the decrement, so the other part, if it ends last, sees the failure and
            // skips the hand-over; the exception still reaches the workers.
            failed = true;
            --running;
            throw;
        }
        // Stopping is checked again here because it may have begun after the part ended.
        if (--running == 0 && !failed && !data.workers.stopping())
            handOver();
    }

    void handOver()
    {
        for (size_t k = 0; k < kListCount; ++k) {
            MatchDataLoader::attach(read->requests, kLists[k], read->lists[k]);
            data.countedListRows[k] = read->lists[k].size();
        }
        data.countedRequests = read->requests.size();
        read->index.load({}, read->requests);
        std::lock_guard lock(data.warmMutex);
        data.warm = std::move(read);
    }
};

size_t count(Transaction &t, const QString &table)
{
    Query q(t, QStringLiteral("select count(*) from ") + table);
    q.execute();
    // A missing row gives 0, and a negative count is clamped to 0 before the cast to size_t.
    return q.next() ? size_t(std::max<qint64>(0, q.asBigInt(0))) : size_t(0);
}

} // namespace

void WarmUp::start(MatchData &data, platform::db::Database &database)
{
    const auto shared = std::make_shared<Shared>(data);
    try {
        // Taken before either read's snapshot begins, as a fill takes it before its reads.
        shared->read->since = RequestSnapshot::oldestActive(database);
    } catch (const platform::db::DbError &) {
        return; // no warm-up: the first fill reads everything
    }
    // Set only after since was read, so adopt() does nothing when start() returned early.
    data.warmPending = true;
    std::vector<LoadWorkers::Task> tasks;
    tasks.push_back([shared](Transaction &t) {
        shared->run([&] {
            TextDecoder texts;
            WarmRequests &read = *shared->read;
            read.requests = MatchDataLoader::requests(t, texts, 0, &read.seen.requests);
        });
    });
    tasks.push_back([shared](Transaction &t) {
        shared->run([&] {
            MatchData &d = shared->data;
            d.countedListings = count(t, QStringLiteral("ANNUNCI_IMMOBILI"));
            count(t, QStringLiteral("CLIENTI"));
            count(t, QStringLiteral("RICHIESTE_EMAIL"));
            TextDecoder texts;
            WarmRequests &read = *shared->read;
            for (size_t k = 0; k < kListCount; ++k) {
                shared->checkStopping();
                read.lists[k] = MatchDataLoader::listRows(t, kLists[k], nullptr, false, texts, 0,
                                                          &read.seen.lists[k]);
            }
        });
    });
    data.workers.runInBackground(database.settings(), std::move(tasks));
}

void WarmUp::adopt(MatchData &data)
{
    if (!data.warmPending)
        return;
    data.warmPending = false;
    data.workers.settle();
    std::unique_ptr<WarmRequests> warm;
    {
        std::lock_guard lock(data.warmMutex);
        // The hand-over runs on a worker thread, so warm is taken under the same mutex it was
        // stored under.
        warm = std::move(data.warm);
    }
    // A null warm means a part failed or was stopped. If a fill already loaded the index, the warm
    // copy is dropped.
    if (!warm || data.loaded)
        return;
    data.index = std::move(warm->index);
    data.snapshot.recordRead(warm->since, warm->requests, warm->seen, warm->lists);
}

} // namespace desk::data
