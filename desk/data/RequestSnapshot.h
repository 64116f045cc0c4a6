#pragma once

#include "desk/data/FillPlan.h"
#include "desk/data/FillReads.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/RequestCriteria.h"
#include "desk/data/TableStamp.h"

#include <QSet>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace desk::data {

class MatchIndex;
class TextDecoder;

// Everything the fills know of what they read of RICHIESTE and its lists (MatchDataLoader::
// kLists) before: what the last whole reads of them saw, which a listing fill keeps (or
// catches up with what changed) instead of reading the requests again, and a request fill
// the lists' rows of. Why a kept read is exact, and what that asks of whoever changes these
// tables: FILLS.md beside this file.
//
// One fill at a time (the GUI thread) begins its reads, records what it read and applies a
// catch-up; its reads ask bringUpToDate() from the workers' threads at once.
class RequestSnapshot {
public:
    using ListsRows = MatchDataLoader::PerList<MatchDataLoader::ListRows>;

    enum class State {
        Same,     // the tables hold what the recorded reads saw
        CaughtUp, // changed in a few requests, read again (catchUp() applies them)
        Stale,    // to be read whole
    };

    // The oldest transaction active now, as seen on the given attachment: taken before reads
    // begin, it tells the versions they saw apart.
    static qint64 oldestActive(platform::db::Database &database);
    // Before the reads of a fill that reads whole tables: what it may be spared of them
    // (FillPlan::Snapshot), and the oldest transaction active now (the versions its whole
    // reads saw are told apart from it on).
    void beginReads(platform::db::Database &database, FillPlan::Snapshot use);
    // Asked by each read of the fill that may be spared, in its own snapshot: the first asks
    // the engine (and, keeping the requests, reads what changed), the others wait for it. A
    // failed question is asked again by the next read.
    State bringUpToDate(platform::db::Transaction &transaction, TextDecoder &texts);
    // After the reads: the answer given, Stale when nobody asked.
    State state() const { return m_state; }
    // Requests read again by the catch-up (-1: no catch-up).
    int caughtUp() const { return m_state == State::CaughtUp ? int(m_changed.size()) : -1; }

    // Same, in a fill that keeps the lists: the rows of a list (by its place in
    // MatchDataLoader::kLists) as they were read, in the order of the table.
    MatchDataLoader::ListRows keptList(size_t list) const;
    // Same or CaughtUp, in a fill that keeps the requests: the index's requests made what
    // the database holds now (the caught-up ones put, those gone removed), and known so.
    void catchUp(MatchIndex &index);
    // The index was loaded with these requests and lists, read whole since beginReads() with
    // the versions seen; halves: RICHIESTE was read in two halves by the parity of the ID,
    // each in a snapshot of its own. The lists a fill kept (Same) stay as they were known.
    void record(const std::vector<RequestCriteria> &requests, const SeenVersions &seen, bool halves,
                const ListsRows &lists);
    // The index was loaded with these requests and lists, read whole outside a fill (the
    // readers' warm-up) by reads begun after since was taken: the next fill asks about them
    // as about a fill's own.
    void recordRead(qint64 since, const std::vector<RequestCriteria> &requests,
                    const SeenVersions &seen, const ListsRows &lists);
    // The index's requests are no longer what any recorded read saw.
    void forget();

    // The most requests the catch-up reads again of the given number known; above it, every
    // request is read whole at once. On a quiet machine a pair of fills that catches up a
    // sixth of the large agency's requests costs what a pair that reads them whole does, and
    // a quarter costs more (measured: docs/performance.md), so a bulk change never costs
    // more than a full read.
    static int catchUpLimit(qint64 requests) { return int(std::max<qint64>(500, requests / 6)); }

private:
    struct ListValue {
        int request = 0;
        int value = 0;
        int key = 0; // the row's own ID, in a list that has one
    };
    struct Known {
        std::vector<StampedTable> requests; // RICHIESTE whole, or the halves it was read in
        MatchDataLoader::PerList<TableStamp> lists;
        // The rows read, in the order of the table.
        MatchDataLoader::PerList<std::vector<ListValue>> values;
        bool listsSet() const;
        bool isSet() const;
    };
    // What a catch-up has found so far.
    struct Changes {
        int limit = 0;                              // catchUpLimit() of the requests known
        TableStamp requests;                        // RICHIESTE now
        MatchDataLoader::PerList<TableStamp> lists; // each list now
        QSet<int> touched; // new or changed, or with a list row added, changed or moved
    };

    bool unchanged(platform::db::Transaction &transaction) const;
    // The catch-up: what changed since the known reads, read in the transaction's snapshot;
    // false when it cannot be told apart row by row, or is more than catchUpLimit() requests.
    // Its steps, each false (or no value) when the catch-up cannot go on:
    bool readChanges(platform::db::Transaction &transaction, TextDecoder &texts);
    // every request's version: the requests present now, those new or changed touched;
    bool scanRequests(platform::db::Transaction &transaction, Changes &changes);
    // a list's rows of versions not seen: the requests they belong to (or did) touched;
    bool scanList(platform::db::Transaction &transaction, size_t list, Changes &changes);
    // the touched requests read again with their lists (m_changed), and the lists' rows;
    ListsRows readTouched(platform::db::Transaction &transaction, TextDecoder &texts,
                          const QSet<int> &touched);
    // each list's rows now (m_next), counted against the table: the lists that do not hold
    // as many rows as the table (a row deleted);
    std::optional<std::vector<size_t>> reconcileCounts(platform::db::Transaction &transaction,
                                                       const Changes &changes,
                                                       const ListsRows &rows);
    // in those lists, the requests whose known rows are gone touched (a second pass).
    bool touchOwnersOfGone(platform::db::Transaction &transaction, const std::vector<size_t> &lists,
                           QSet<int> &touched) const;

    Known m_known;
    // The fill under way.
    std::mutex m_mutex;
    FillPlan::Snapshot m_use = FillPlan::Snapshot::Untouched;
    qint64 m_since = 0;
    bool m_asked = false;
    State m_state = State::Stale;
    Known m_next;                           // after the catch-up
    std::vector<RequestCriteria> m_changed; // new or changed requests, with their lists
    QSet<int> m_present;                    // every request now
};

} // namespace desk::data
