/*
 * Runs a fill's database reads as tasks on the match data's worker pool, and splits later work
 * between a worker and the calling thread. read collects the caller's own-row reads, the whole
 * reads that readWhole adds for the other kind and the request lists, and, if the plan asks, the
 * send statistics. It wraps each in a task that times itself and its text decoding, then runs them
 * all. The timings are summed into the phases, the own-row parts are merged and the request lists
 * attached. MatchData's remembered sizes set each buffer's reserve, and are updated from what was
 * read for the next fill.
 */
#include "desk/data/FillRunner.h"

#include "desk/data/MatchData.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace desk::data {

using platform::db::Transaction;

namespace {

constexpr const auto &kLists = MatchDataLoader::kLists;
constexpr size_t kListCount = MatchDataLoader::kListCount;

// Milliseconds as a fractional double, from start to now on the steady clock: 1500 µs elapsed
// gives 1.5.
double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

FillRunner::FillRunner(MatchData &data, const platform::db::ConnectionSettings &settings,
                       RecordKind kind, FillPhases &phases)
    : m_data(data), m_settings(settings), m_kind(kind), m_phases(phases)
{
}

void FillRunner::read(const FillPlan &plan, std::vector<FillRead> own, const QList<int> *ids,
                      FillReads &reads)
{
    // Room for as many records as the last read gave (or the warm-up counted).
    const bool listings = m_kind == RecordKind::Listings;
    // With given ids the count is exact. Otherwise it is the size MatchData holds for this kind.
    const size_t expected =
        ids ? size_t(ids->size())
            : (listings ? m_data.expectedListings() : m_data.expectedRequests());
    // Reserves only when the plan reads own rows. The last flag is true only for a read of every
    // request (no ids, request kind).
    if (plan.own != FillPlan::Own::None)
        reads.own.reserve(expected, listings, !ids && !listings);
    std::vector<FillRead> all = std::move(own);
    readWhole(plan, all, reads);
    // The own reads come first and the whole reads after them. The send read, if any, is pushed
    // last, so its index is sendsRead. Without it, no index equals sendsRead.
    const size_t sendsRead = all.size();
    if (plan.sends)
        all.push_back([listings, ids, &reads](Transaction &t, TextDecoder &) {
            reads.sends = MatchDataLoader::sends(
                t, listings ? MatchDataLoader::SentBy::Listing : MatchDataLoader::SentBy::Request,
                ids);
        });

    // One slot per read, written only by that read's own task, so the tasks share no slot. The
    // slots are read only after run.
    std::vector<double> took(all.size());
    std::vector<double> decoding(all.size());
    std::vector<LoadWorkers::Task> tasks;
    for (size_t i = 0; i < all.size(); ++i)
        tasks.push_back([&all, &took, &decoding, i](Transaction &t) {
            const auto start = std::chrono::steady_clock::now();
            // A fresh decoder per task, so its milliseconds count this read's decoding alone.
            TextDecoder texts;
            all[i](t, texts);
            took[i] = msSince(start);
            decoding[i] = texts.milliseconds();
        });
    QElapsedTimer wall;
    wall.start();
    m_data.workers.run(m_settings, std::move(tasks));
    // Wall time of the whole run, converted from nanoseconds. It can be less than the summed task
    // times: two 100 ms reads on two workers give about 100 here but 200 in fetch plus decoding.
    m_phases.readWall = double(wall.nsecsElapsed()) / 1e6;
    for (size_t i = 0; i < all.size(); ++i) {
        // The send read's time goes to statistics. Every other read is split into decoding and the
        // rest, which counts as fetch.
        if (i == sendsRead) {
            m_phases.statistics += took[i];
            continue;
        }
        m_phases.fetch += took[i] - decoding[i];
        m_phases.decoding += decoding[i];
    }
    // Done only after every task has ended, since the parts are filled by separate reads.
    reads.own.mergeParts();
    // Attaches each request list to the requests, then remembers its row count for the next
    // reserve. The whole read's count is used if it returned rows. Otherwise the own rows' copy is
    // used, but only when every record was read. A read for given ids leaves the count unchanged.
    for (size_t k = 0; k < kListCount; ++k) {
        MatchDataLoader::attach(reads.requests, kLists[k], reads.lists[k]);
        // Whichever read every request list: room for as many rows next time.
        if (!reads.lists[k].empty())
            m_data.listRows[k] = reads.lists[k].size();
        else if (!ids && !reads.own.lists[k].empty())
            m_data.listRows[k] = reads.own.lists[k].size();
    }
}

// Appends the plan's whole reads to reads. Each writes into its own field of into, so the reads
// never write to the same place.
void FillRunner::readWhole(const FillPlan &plan, std::vector<FillRead> &reads, FillReads &into)
{
    if (plan.listingsWhole)
        reads.push_back(
            [&into, expected = m_data.expectedListings()](Transaction &t, TextDecoder &texts) {
                into.listings = MatchDataLoader::listings(t, texts, int(expected));
            });
    if (!plan.requestsWhole)
        return;
    // Spared when the snapshot keeps the index's requests: the first of these reads to start
    // asks it, and all are skipped then.
    RequestSnapshot &snapshot = m_data.snapshot;
    const bool spare = plan.snapshot == FillPlan::Snapshot::KeepRequests;
    // Wraps a read so that, when the plan keeps the snapshot's requests, it runs only if the
    // snapshot reports Stale.
    const auto unlessKept = [&snapshot, spare](FillRead read) -> FillRead {
        return [&snapshot, spare, read = std::move(read)](Transaction &t, TextDecoder &texts) {
            // With spare false, the || short-circuits and the snapshot is not consulted at all.
            if (!spare || snapshot.bringUpToDate(t, texts) == RequestSnapshot::State::Stale)
                read(t, texts);
        };
    };
    reads.push_back(unlessKept(
        [&into, expected = m_data.expectedRequests()](Transaction &t, TextDecoder &texts) {
            // Also fills seen.requests alongside the rows.
            into.requests = MatchDataLoader::requests(t, texts, int(expected), &into.seen.requests);
        }));
    for (size_t k = 0; k < kListCount; ++k)
        reads.push_back(unlessKept(
            [&into, k, expected = m_data.expectedListRows(k)](Transaction &t, TextDecoder &texts) {
                // One read per request list k, with its own expected row count and its own seen
                // entry.
                into.lists[k] = MatchDataLoader::listRows(t, kLists[k], nullptr, false, texts,
                                                          expected, &into.seen.lists[k]);
            }));
}

void FillRunner::alongside(const std::function<void()> &work,
                           const std::function<void()> &meanwhile)
{
    // One task for the workers, while meanwhile runs on this thread.
    m_data.workers.share({work}, meanwhile);
}

void FillRunner::share(int count, int chunk, const std::function<void(int, int)> &work)
{
    // A count no larger than one chunk runs here in a single call. A count of 0 calls work(0, 0).
    if (count <= chunk) {
        work(0, count);
        return;
    }
    // Taken in turn, so that neither waits for the other at the end.
    std::atomic<int> next{0};
    const auto take = [&next, &work, count, chunk] {
        for (;;) {
            // Each fetch_add hands out a distinct start, so no range is done twice. With count 250
            // and chunk 100, the starts are 0, 100 and 200, giving work(0,100), work(100,200) and
            // work(200,250). The next start, 300, ends the loop.
            const int from = next.fetch_add(chunk);
            if (from >= count)
                return;
            work(from, std::min(count, from + chunk));
        }
    };
    // The same loop runs on a worker and on this thread, both drawing from next until the count is
    // used up.
    m_data.workers.share({take}, take);
}

} // namespace desk::data
