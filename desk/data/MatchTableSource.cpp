#include "desk/data/MatchTableSource.h"

#include "desk/data/FillRunner.h"
#include "desk/data/HeapTuning.h"
#include "desk/data/TextDecoder.h"
#include "desk/data/WarmUp.h"

#include "desk/common/ProgressScope.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace desk::data {

using platform::db::Transaction;

namespace {

constexpr const auto &kLists = MatchDataLoader::kLists;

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

MatchTableSource::MatchTableSource(platform::db::Database &database, MatchData *data,
                                   RecordKind kind)
    : m_database(database), m_ownData(data ? nullptr : std::make_unique<MatchData>()),
      m_data(data ? *data : *m_ownData), m_kind(kind)
{
}

MatchTableSource::~MatchTableSource() = default;

void MatchTableSource::readAll(const FillPlan &plan, const QList<int> *ids, FillReads &reads)
{
    FillRunner runner(m_data, m_database.settings(), m_kind, m_phases);
    RequestSnapshot &snapshot = m_data.snapshot;
    if (plan.index != FillPlan::Index::PutRows) {
        WarmUp::adopt(m_data);
        snapshot.beginReads(m_database, plan.snapshot);
    }
    runner.read(plan,
                plan.own == FillPlan::Own::None ? std::vector<Read>() : rowReads(ids, reads.own),
                ids, reads);
    const bool kept = snapshot.state() != RequestSnapshot::State::Stale;
    m_phases.requestsKept = plan.snapshot == FillPlan::Snapshot::KeepRequests && kept;
    m_phases.requestsCaughtUp = m_phases.requestsKept ? snapshot.caughtUp() : -1;
    m_phases.listsKept = plan.snapshot == FillPlan::Snapshot::KeepLists && kept;

    QElapsedTimer timer;
    timer.start();
    attachLists(reads.own);
    m_phases.fetch += msOf(timer);
    // The rows' summaries on a worker meanwhile the index is brought up to date (on many rows
    // only: handing work over costs more than a few rows).
    double completing = 0;
    const auto completeAll = [this, &reads, &completing] {
        const auto start = std::chrono::steady_clock::now();
        completeRows(reads.own);
        completing = msSince(start);
    };
    const auto index = [this, &plan, &reads] {
        QElapsedTimer indexTimer;
        indexTimer.start();
        updateIndex(plan, reads);
        m_phases.index += msOf(indexTimer);
    };
    if (reads.own.store.rowCount() >= 1000) {
        runner.alongside(completeAll, index);
    } else {
        completeAll();
        index();
    }
    m_phases.fetch += completing;
}

void MatchTableSource::updateIndex(const FillPlan &plan, FillReads &reads)
{
    FillRows &own = reads.own;
    RequestSnapshot &snapshot = m_data.snapshot;
    if (plan.index == FillPlan::Index::PutRows) {
        putRows(own);
        return;
    }
    m_data.loaded = false;
    if (plan.snapshot == FillPlan::Snapshot::KeepRequests &&
        snapshot.state() != RequestSnapshot::State::Stale) {
        // The index's requests are still those of the database, or become them with what
        // changed; the listings are read anew.
        m_data.index.loadListings(own.listings);
        snapshot.catchUp(m_data.index);
        m_data.loaded = true;
        return;
    }
    // A full fill's own rows are every record of its kind.
    const bool ownAll = plan.own == FillPlan::Own::WholeHalves;
    const bool ownRequests = ownAll && m_kind == RecordKind::Requests;
    const std::vector<ListingCriteria> &listings =
        ownAll && m_kind == RecordKind::Listings ? own.listings : reads.listings;
    const std::vector<RequestCriteria> &requests = ownRequests ? own.requests : reads.requests;
    m_data.index.load(listings, requests);
    if (plan.snapshot == FillPlan::Snapshot::Forget)
        snapshot.forget();
    else
        snapshot.record(requests, ownRequests ? own.seen : reads.seen, ownRequests,
                        ownRequests ? own.lists : reads.lists);
    // A match view's own records as they were just read.
    if (plan.index == FillPlan::Index::LoadThenPutRows)
        putRows(own);
    m_data.loaded = true;
}

MatchDataLoader::ListRows MatchTableSource::wholeList(Transaction &transaction, size_t list,
                                                      TextDecoder &texts,
                                                      std::vector<qint64> &versions)
{
    RequestSnapshot &snapshot = m_data.snapshot;
    if (snapshot.bringUpToDate(transaction, texts) == RequestSnapshot::State::Same)
        return snapshot.keptList(list);
    return MatchDataLoader::listRows(transaction, kLists[list], nullptr, false, texts,
                                     m_data.expectedListRows(list), &versions);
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

void MatchTableSource::matchAll(FillRunner &runner, ColumnStore &store) const
{
    // The index is only read meanwhile: the rows are shared in chunks, and each sets the
    // matches of its own rows (the lists are distinct elements of the store's vector; nothing
    // else of the store is touched).
    runner.share(store.rowCount(), 256, [this, &store](int from, int to) {
        std::vector<int> ids;
        for (int row = from; row < to; ++row) {
            ids.clear();
            const int id = store.intAt(row, 0);
            if (m_kind == RecordKind::Listings)
                m_data.index.requestsMatching(id, ids);
            else
                m_data.index.listingsMatching(id, ids);
            store.matches(row) = QList<int>(ids.begin(), ids.end());
        }
    });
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
    const FillPlan plan = planFill(m_kind, view.isFullList(), m_data.loaded);
    FillReads reads(columns());
    readAll(plan, view.isFullList() ? nullptr : &view.ids(), reads);

    QElapsedTimer timer;
    timer.start();
    Rows &rows = reads.own;
    rows.store.reorder(orderOf(rows, view.isFullList()));
    // What was read for the index is in it now: its memory goes back before the matching.
    const QHash<int, SendStatistics> sends = std::move(reads.sends);
    ColumnStore store = std::move(rows.store);
    reads = FillReads(columns());
    m_phases.handOver += msOf(timer);

    progress.start(fillCaption(), store.rowCount());
    timer.restart();
    FillRunner runner(m_data, m_database.settings(), m_kind, m_phases);
    matchAll(runner, store);
    m_phases.matching += msOf(timer);
    timer.restart();
    const double statistics = m_phases.statistics;
    for (int row = 0; row < store.rowCount(); ++row) {
        complete(store, row, sends, m_phases);
        scope.step();
    }
    m_phases.progress += msOf(timer) - (m_phases.statistics - statistics);
    // After a full fill, what was read for the index goes back to the system, once the
    // matching has reused what it could of it (fresh pages cost a fault each); trimming costs
    // a walk over the whole heap, more than a match view frees.
    if (view.isFullList()) {
        timer.restart();
        HeapTuning::giveBack();
        m_phases.handOver += msOf(timer);
    }
    m_phases.rows = store.rowCount();
    return store;
}

void MatchTableSource::ensureIndexLoaded()
{
    if (m_data.loaded)
        return;
    const FillPlan plan = planIndexLoad();
    FillReads reads(columns());
    FillPhases phases;
    FillRunner runner(m_data, m_database.settings(), m_kind, phases);
    WarmUp::adopt(m_data);
    m_data.snapshot.beginReads(m_database, plan.snapshot);
    runner.read(plan, {}, nullptr, reads);
    updateIndex(plan, reads);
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
                                       m_kind == RecordKind::Listings
                                           ? MatchDataLoader::SentBy::Listing
                                           : MatchDataLoader::SentBy::Request,
                                       &ids);
        t.commit();
    }
    attachLists(rows);
    completeRows(rows);
    putRows(rows);
    if (rows.listings.empty() && rows.requests.empty()) {
        // Gone: no longer a match of anything.
        if (m_kind == RecordKind::Listings)
            m_data.index.removeListing(id);
        else
            m_data.index.removeRequest(id);
    }
    if (rows.store.rowCount() == 0)
        return std::nullopt;
    FillPhases phases;
    FillRunner runner(m_data, m_database.settings(), m_kind, phases);
    matchAll(runner, rows.store);
    complete(rows.store, 0, sends, phases);
    return std::move(rows.store);
}

bool MatchTableSource::isMatchOf(int id, const ColumnStore &, int otherId)
{
    // The index holds the record as fillRow() just read it.
    if (m_kind == RecordKind::Listings)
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
    if (m_kind == RecordKind::Listings) {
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
    const std::vector<RequestCriteria> request = MatchDataLoader::requestsById(t, ids, texts);
    t.commit();
    if (request.empty())
        m_data.index.removeRequest(id);
    else
        m_data.index.putRequest(request.front());
}

} // namespace desk::data
