#include "desk/data/MatchTableSource.h"

#include "desk/data/MatchData.h"
#include "desk/data/RequestsCatchUp.h"
#include "desk/data/TextDecoder.h"

#include "desk/common/ProgressScope.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

namespace desk::data {

using platform::db::Transaction;

namespace {

using List = MatchDataLoader::List;
constexpr const auto &kLists = MatchDataLoader::kLists;

// The three request lists as their whole reads were stamped.
std::vector<StampedTable> listTables(const MatchData::RequestReads &reads)
{
    std::vector<StampedTable> out;
    for (int k = 0; k < 3; ++k)
        out.push_back({MatchDataLoader::tableName(kLists[k]), reads.lists[k]});
    return out;
}

double msOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void requireOpen(const platform::db::Database &database)
{
    // The reads run on attachments of their own: a closed module attachment must still fail.
    if (!database.isOpen())
        throw platform::db::DbError(QStringLiteral("Il database non è aperto."));
}

} // namespace

MatchTableSource::MatchTableSource(platform::db::Database &database, MatchData *data, Kind kind)
    : m_database(database), m_ownData(data ? nullptr : std::make_unique<MatchData>()),
      m_data(data ? *data : *m_ownData), m_kind(kind)
{
}

MatchTableSource::~MatchTableSource() = default;

void MatchTableSource::readAll(const MemTableView &view, Rows &rows,
                               QHash<int, SendStatistics> &sends)
{
    const bool full = view.isFullList();
    const QList<int> *ids = full ? nullptr : &view.ids();
    const bool reload = full || !m_data.loaded;
    const bool listings = m_kind == Kind::Listings;
    // Whole tables are read: their stamps count the versions from the oldest transaction
    // active now on.
    if (reload)
        m_since = oldestActiveNow();

    // Room for as many records as the last time.
    const int listingCount = m_data.index.listingCount();
    const int requestCount = m_data.index.requestCount();
    const int own = listings ? listingCount : requestCount;
    rows.store.reserve(ids ? int(ids->size()) : own);
    rows.viewOrder.reserve(size_t(ids ? int(ids->size()) : own));
    if (listings)
        rows.listings.reserve(size_t(ids ? int(ids->size()) : own));
    else
        rows.requests.reserve(size_t(ids ? int(ids->size()) : own));
    // A request fill takes the lists' rows kept from their last read while none changed.
    m_listsCheck = std::make_unique<UnchangedCheck>(
        !listings && full && m_data.requestReads.listsSet() ? listTables(m_data.requestReads)
                                                            : std::vector<StampedTable>());
    // The reads, the longest first: the workers take them in turn.
    std::vector<Read> reads = rowReads(ids, rows);
    std::vector<ListingCriteria> allListings;
    std::vector<RequestCriteria> allRequests;
    MatchDataLoader::ListRows allLists[3];
    MatchData::RequestReads stamps = MatchData::RequestReads::from(m_since);
    if (reload && !(listings && full))
        reads.push_back([&allListings, listingCount](Transaction &t, TextDecoder &texts) {
            allListings = MatchDataLoader::listings(t, texts, listingCount);
        });
    // A listing fill keeps the index's requests while nothing of them changed since they were
    // read, and else catches up with what changed when that can be told apart row by row:
    // the first of their reads to start asks the engine, and all are skipped then.
    const bool readsRequests = reload && !(!listings && full);
    MatchData::RequestReads keptReads; // a copy: the workers read it
    std::optional<RequestsCatchUp> caughtUp;
    std::vector<StampedTable> keptTables;
    if (readsRequests && listings && full && m_data.loaded && m_data.requestReads.isSet()) {
        keptReads = m_data.requestReads;
        keptTables = keptReads.requests;
        for (StampedTable &list : listTables(keptReads))
            keptTables.push_back(std::move(list));
    }
    UnchangedCheck check(std::move(keptTables), [&keptReads, &caughtUp](Transaction &t) {
        TextDecoder texts;
        caughtUp = RequestsCatchUp::read(t, keptReads, texts);
        return caughtUp.has_value();
    });
    const auto unlessKept = [&check](Read read) -> Read {
        return [&check, read = std::move(read)](Transaction &t, TextDecoder &texts) {
            if (!check.ask(t))
                read(t, texts);
        };
    };
    if (readsRequests) {
        reads.insert(reads.begin() + 1,
                     unlessKept([this, &allLists, &stamps](Transaction &t, TextDecoder &texts) {
                         allLists[0] = MatchDataLoader::listRows(t, List::Towns, nullptr, false,
                                                                 texts, m_data.listRows[0],
                                                                 &stamps.lists[0]);
                     }));
        reads.push_back(unlessKept(
            [&allRequests, &stamps, requestCount](Transaction &t, TextDecoder &texts) {
                allRequests = MatchDataLoader::requests(t, texts, requestCount,
                                                        &stamps.requests.front().stamp);
            }));
        for (int k = 1; k < 3; ++k)
            reads.push_back(
                unlessKept([this, &allLists, &stamps, k](Transaction &t, TextDecoder &texts) {
                    allLists[k] = MatchDataLoader::listRows(t, kLists[k], nullptr, false, texts,
                                                            m_data.listRows[k], &stamps.lists[k]);
                }));
    }
    const size_t sendsRead = reads.size();
    reads.push_back([this, &sends, ids](Transaction &t, TextDecoder &) {
        sends = MatchDataLoader::sends(t,
                                       m_kind == Kind::Listings ? MatchDataLoader::SentBy::Listing
                                                                : MatchDataLoader::SentBy::Request,
                                       ids);
    });

    std::vector<double> took(reads.size());
    std::vector<double> decoding(reads.size());
    std::vector<LoadWorkers::Task> tasks;
    for (size_t i = 0; i < reads.size(); ++i)
        tasks.push_back([&, i](Transaction &t) {
            const auto start = std::chrono::steady_clock::now();
            TextDecoder texts;
            reads[i](t, texts);
            took[i] = msSince(start);
            decoding[i] = texts.milliseconds();
        });
    QElapsedTimer wall;
    wall.start();
    m_data.workers.run(m_database.settings(), std::move(tasks));
    m_phases.readWall = msOf(wall);
    for (size_t i = 0; i < reads.size(); ++i) {
        if (i == sendsRead) {
            m_phases.statistics += took[i];
            continue;
        }
        m_phases.fetch += took[i] - decoding[i];
        m_phases.decoding += decoding[i];
    }
    mergeParts(rows);
    const bool keepRequests = check.answer();
    m_phases.requestsKept = keepRequests;
    m_phases.requestsCaughtUp = caughtUp ? int(caughtUp->changed.size()) : -1;
    m_phases.listsKept = m_listsCheck->answer();

    QElapsedTimer timer;
    timer.start();
    attachLists(rows);
    m_phases.fetch += msOf(timer);
    // The rows' summaries meanwhile the index is brought up to date (on many rows only: a
    // thread costs more than a few rows).
    double completing = 0;
    std::exception_ptr completeError;
    const auto completeAll = [this, &rows, &completing, &completeError] {
        const auto start = std::chrono::steady_clock::now();
        try {
            completeRows(rows);
        } catch (...) {
            completeError = std::current_exception();
        }
        completing = msSince(start);
    };
    std::thread completer;
    if (rows.store.rowCount() >= 1000)
        completer = std::thread(completeAll);
    else
        completeAll();
    struct Join {
        std::thread &thread;
        ~Join()
        {
            if (thread.joinable())
                thread.join();
        }
    } join{completer};

    // Whichever read every request list: room for as many rows next time.
    for (int k = 0; k < 3; ++k) {
        if (!allLists[k].empty())
            m_data.listRows[k] = allLists[k].size();
        else if (!ids && !rows.lists[k].empty())
            m_data.listRows[k] = rows.lists[k].size();
    }

    timer.restart();
    if (keepRequests) {
        // The index's requests are still those of the database, or become them with what
        // changed; the listings are read anew.
        m_data.loaded = false;
        m_data.index.loadListings(rows.listings);
        if (caughtUp) {
            for (int id : m_data.index.requestIds())
                if (!caughtUp->present.contains(id))
                    m_data.index.removeRequest(id);
            for (const RequestCriteria &r : caughtUp->changed)
                m_data.index.putRequest(r);
            m_data.requestReads = std::move(caughtUp->reads);
        }
        m_data.loaded = true;
    } else if (reload) {
        // A full fill reads every record of its own kind: its rows' criteria are all of them.
        if (listings && full)
            allListings = std::move(rows.listings);
        if (!listings && full) {
            allRequests = std::move(rows.requests);
            stamps.requests = std::move(rows.requestStamps);
            for (int k = 0; k < 3; ++k)
                stamps.lists[k] = rows.listStamps[k];
        } else {
            for (int k = 0; k < 3; ++k)
                MatchDataLoader::attach(allRequests, kLists[k], allLists[k]);
        }
        if (!listings && !full) {
            // A request match view puts its own requests, read in a snapshot of their own,
            // over those of the whole reads: the index no longer is what the stamps saw.
            stamps = {};
        }
        loadIndex(std::move(allListings), std::move(allRequests), std::move(stamps),
                  (!listings && full) ? rows.lists : allLists);
        // A match view's own records as they were just read.
        if (!full)
            putRows(rows);
    } else {
        putRows(rows);
    }
    m_phases.index += msOf(timer);
    if (completer.joinable())
        completer.join();
    m_phases.fetch += completing;
    if (completeError)
        std::rethrow_exception(completeError);
}

void MatchTableSource::loadIndex(std::vector<ListingCriteria> listings,
                                 std::vector<RequestCriteria> requests,
                                 MatchData::RequestReads stamps,
                                 const MatchDataLoader::ListRows (&lists)[3])
{
    m_data.loaded = false;
    m_data.requestReads = {};
    m_data.index.load(listings, requests);
    for (int k = 0; k < 3; ++k) {
        stamps.listValues[k].clear();
        stamps.listValues[k].reserve(lists[k].size());
        for (const MatchDataLoader::ListRow &row : lists[k])
            stamps.listValues[k].push_back({row.request, row.value});
    }
    m_data.requestReads = std::move(stamps);
    m_data.loaded = true;
}

MatchDataLoader::ListRows MatchTableSource::wholeList(Transaction &transaction, int list,
                                                      TextDecoder &texts, TableStamp &stamp)
{
    if (m_listsCheck && m_listsCheck->ask(transaction)) {
        // Read before and unchanged since: the rows as they were read.
        const MatchData::RequestReads &kept = m_data.requestReads;
        stamp = kept.lists[list];
        MatchDataLoader::ListRows rows;
        rows.reserve(kept.listValues[list].size());
        for (const MatchData::ListValue &v : kept.listValues[list])
            rows.push_back({v.request, v.value, QString()});
        return rows;
    }
    stamp = TableStamp::from(m_since);
    return MatchDataLoader::listRows(transaction, kLists[list], nullptr, false, texts,
                                     m_data.listRows[list], &stamp);
}

qint64 MatchTableSource::oldestActiveNow() const
{
    // Before any read of the fill begins: no later snapshot has an older one.
    Transaction snapshot(m_database, platform::db::TransactionMode::Snapshot);
    const qint64 oldest = snapshot.oldestActive();
    snapshot.commit();
    return oldest;
}

MatchTableSource::Rows &MatchTableSource::Rows::addPart()
{
    parts.push_back(std::make_unique<Rows>(store.columns()));
    return *parts.back();
}

void MatchTableSource::mergeParts(Rows &rows)
{
    for (const std::unique_ptr<Rows> &part : rows.parts) {
        rows.store.append(part->store);
        rows.listings.insert(rows.listings.end(), std::make_move_iterator(part->listings.begin()),
                             std::make_move_iterator(part->listings.end()));
        rows.requests.insert(rows.requests.end(), std::make_move_iterator(part->requests.begin()),
                             std::make_move_iterator(part->requests.end()));
        rows.viewOrder.insert(rows.viewOrder.end(), part->viewOrder.begin(),
                              part->viewOrder.end());
        rows.requestStamps.insert(rows.requestStamps.end(), part->requestStamps.begin(),
                                  part->requestStamps.end());
    }
    rows.parts.clear();
}

void MatchTableSource::putRows(const Rows &rows)
{
    for (const ListingCriteria &l : rows.listings)
        m_data.index.putListing(l);
    for (const RequestCriteria &r : rows.requests)
        m_data.index.putRequest(r);
}

std::vector<int> MatchTableSource::orderOf(const Rows &rows, bool fullList) const
{
    const ColumnStore &store = rows.store;
    std::vector<int> order(size_t(store.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    const auto id = [&store](int row) { return store.intAt(row, 0); };
    if (fullList) {
        std::sort(order.begin(), order.end(), [&](int a, int b) { return id(a) < id(b); });
        return order;
    }
    // The view's order: no key first (the engine's place for nulls), equal keys by ID.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const std::optional<double> &ka = rows.viewOrder[size_t(a)];
        const std::optional<double> &kb = rows.viewOrder[size_t(b)];
        if (ka.has_value() != kb.has_value())
            return !ka.has_value();
        if (ka && *ka != *kb)
            return *ka < *kb;
        return id(a) < id(b);
    });
    return order;
}

void MatchTableSource::matchAll(ColumnStore &store) const
{
    // The index is only read meanwhile: two threads take the rows in chunks, so that neither
    // waits for the other at the end, and each sets the matches of its own rows (the lists
    // are distinct elements of the store's vector; nothing else of the store is touched).
    constexpr int kChunk = 256;
    const int n = store.rowCount();
    std::atomic<int> next{0};
    const auto match = [this, &store, &next, n] {
        std::vector<int> ids;
        for (;;) {
            const int from = next.fetch_add(kChunk);
            if (from >= n)
                return;
            for (int row = from; row < std::min(n, from + kChunk); ++row) {
                ids.clear();
                const int id = store.intAt(row, 0);
                if (m_kind == Kind::Listings)
                    m_data.index.requestsMatching(id, ids);
                else
                    m_data.index.listingsMatching(id, ids);
                store.matches(row) = QList<int>(ids.begin(), ids.end());
            }
        }
    };
    std::thread other;
    if (n > kChunk)
        other = std::thread(match);
    match();
    if (other.joinable())
        other.join();
}

void MatchTableSource::complete(ColumnStore &store, int row,
                                const QHash<int, SendStatistics> &sends, FillPhases &phases) const
{
    const OutputColumns out = outputColumns();
    const int id = store.intAt(row, 0);
    const auto start = std::chrono::steady_clock::now();
    store.setInt(row, out.matchCount, int(store.matches(row).size()));
    const SendStatistics s = sends.value(id);
    store.setInt(row, out.sendCount, s.recipients);
    // No message sent: the maximum is null (a zero date counts as none).
    if (s.lastSent && !s.lastSent->isZeroDate())
        store.setDateTime(row, out.lastSent, *s.lastSent);
    phases.statistics += msSince(start);
}

ColumnStore MatchTableSource::fill(const MemTableView &view, desk::common::Progress &progress)
{
    requireOpen(m_database);
    m_phases = {};
    // A busy bar while the rows are read, a step per row as each is completed.
    desk::common::ProgressScope scope(progress, fillCaption(), -1);
    Rows rows(columns());
    QHash<int, SendStatistics> sends;
    readAll(view, rows, sends);

    QElapsedTimer timer;
    timer.start();
    rows.store.reorder(orderOf(rows, view.isFullList()));
    // What was read for the index is in it now: its memory goes back before the matching.
    rows.listings = {};
    rows.requests = {};
    for (int k = 0; k < 3; ++k) {
        rows.lists[k] = {};
        rows.names[k] = {};
    }
    rows.viewOrder = {};
    m_phases.handOver += msOf(timer);

    ColumnStore &store = rows.store;
    progress.start(fillCaption(), store.rowCount());
    timer.restart();
    matchAll(store);
    m_phases.matching += msOf(timer);
    for (int row = 0; row < store.rowCount(); ++row) {
        complete(store, row, sends, m_phases);
        scope.step();
    }
    // After a full fill, what was read for the index goes back to the system, once the
    // matching has reused what it could of it (fresh pages cost a fault each); trimming costs
    // a walk over the whole heap, more than a match view frees.
    if (view.isFullList()) {
        timer.restart();
        malloc_trim(0);
        m_phases.handOver += msOf(timer);
    }
    m_phases.rows = store.rowCount();
    return std::move(rows.store);
}

void MatchTableSource::ensureIndexLoaded()
{
    if (m_data.loaded)
        return;
    std::vector<ListingCriteria> listings;
    std::vector<RequestCriteria> requests;
    MatchDataLoader::ListRows lists[3];
    m_since = oldestActiveNow();
    MatchData::RequestReads stamps = MatchData::RequestReads::from(m_since);
    std::vector<LoadWorkers::Task> tasks;
    tasks.push_back([&](Transaction &t) {
        TextDecoder texts;
        requests = MatchDataLoader::requests(t, texts, 0, &stamps.requests.front().stamp);
    });
    tasks.push_back([&](Transaction &t) {
        TextDecoder texts;
        listings = MatchDataLoader::listings(t, texts);
    });
    for (int k = 0; k < 3; ++k)
        tasks.push_back([&lists, &stamps, k](Transaction &t) {
            TextDecoder texts;
            lists[k] =
                MatchDataLoader::listRows(t, kLists[k], nullptr, false, texts, 0, &stamps.lists[k]);
        });
    m_data.workers.run(m_database.settings(), std::move(tasks));
    for (int k = 0; k < 3; ++k)
        MatchDataLoader::attach(requests, kLists[k], lists[k]);
    loadIndex(std::move(listings), std::move(requests), std::move(stamps), lists);
}

std::optional<ColumnStore> MatchTableSource::fillRow(int id)
{
    requireOpen(m_database);
    ensureIndexLoaded();
    Rows rows(columns());
    const QList<int> ids{id};
    QHash<int, SendStatistics> sends;
    {
        Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
        TextDecoder texts;
        for (const Read &read : rowReads(&ids, rows))
            read(t, texts);
        sends = MatchDataLoader::sends(t,
                                       m_kind == Kind::Listings ? MatchDataLoader::SentBy::Listing
                                                                : MatchDataLoader::SentBy::Request,
                                       &ids);
        t.commit();
    }
    attachLists(rows);
    completeRows(rows);
    putRows(rows);
    if (rows.listings.empty() && rows.requests.empty()) {
        // Gone: no longer a match of anything.
        if (m_kind == Kind::Listings)
            m_data.index.removeListing(id);
        else
            m_data.index.removeRequest(id);
    }
    if (rows.store.rowCount() == 0)
        return std::nullopt;
    FillPhases phases;
    matchAll(rows.store);
    complete(rows.store, 0, sends, phases);
    return std::move(rows.store);
}

bool MatchTableSource::isMatchOf(int id, const ColumnStore &, int otherId)
{
    // The index holds the record as fillRow() just read it.
    if (m_kind == Kind::Listings)
        return m_data.index.isActiveListing(id) && m_data.index.matches(id, otherId);
    return m_data.index.matches(otherId, id);
}

void MatchTableSource::recordSaved(int id)
{
    if (!m_data.loaded || !m_database.isOpen())
        return;
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    TextDecoder texts;
    const QList<int> ids{id};
    if (m_kind == Kind::Listings) {
        std::optional<ListingCriteria> listing;
        MatchDataLoader::forEachRow(
            t,
            QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI")
                .arg(MatchDataLoader::listingColumns(QStringLiteral("AI."))),
            QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE"), &ids, [&](const platform::db::Query &q) {
                listing = MatchDataLoader::readListing(q, 0, texts);
            });
        t.commit();
        if (listing)
            m_data.index.putListing(*listing);
        else
            m_data.index.removeListing(id);
        return;
    }
    std::vector<RequestCriteria> request;
    MatchDataLoader::forEachRow(t,
                                QStringLiteral("select %1 from RICHIESTE R")
                                    .arg(MatchDataLoader::requestColumns(QStringLiteral("R."))),
                                QStringLiteral("R.ID_RICHIESTA"), &ids,
                                [&](const platform::db::Query &q) {
                                    request.push_back(MatchDataLoader::readRequest(q, 0, texts));
                                });
    for (List list : kLists)
        MatchDataLoader::attach(request, list,
                                MatchDataLoader::listRows(t, list, &ids, false, texts));
    t.commit();
    if (request.empty())
        m_data.index.removeRequest(id);
    else
        m_data.index.putRequest(request.front());
}

} // namespace desk::data
