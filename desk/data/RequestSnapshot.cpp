#include "desk/data/RequestSnapshot.h"

#include "desk/data/MatchIndex.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QVariant>

#include <algorithm>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

namespace {

using List = MatchDataLoader::List;
constexpr const auto &kLists = MatchDataLoader::kLists;
constexpr size_t kListCount = MatchDataLoader::kListCount;
const QString kRequests = QStringLiteral("RICHIESTE");

// The catch-up's questions.
QString requestVersionsSql()
{
    return QStringLiteral("select ID_RICHIESTA, RDB$RECORD_VERSION from RICHIESTE");
}

QString countSql(const QString &table)
{
    return QStringLiteral("select count(*) from %1").arg(table);
}

// A list's rows of a version from the one bound on: request, value, version, and the row's
// key in a list that has one.
QString listVersionsSql(List list)
{
    const QString key = MatchDataLoader::keyColumn(list);
    return QStringLiteral("select ID_RICHIESTA, %1, RDB$RECORD_VERSION%2 from %3 where "
                          "RDB$RECORD_VERSION >= ?")
        .arg(MatchDataLoader::valueColumn(list),
             key.isEmpty() ? QString() : QStringLiteral(", ") + key,
             MatchDataLoader::tableName(list));
}

QString keysSql(List list)
{
    return QStringLiteral("select %1 from %2")
        .arg(MatchDataLoader::keyColumn(list), MatchDataLoader::tableName(list));
}

qint64 rowCount(Transaction &t, const QString &table)
{
    Query q(t, countSql(table));
    q.execute();
    q.next();
    return q.asBigInt(0);
}

// The rows of the requests gone must be gone too (the schema's keys delete them with their
// request); one left would hide a row deleted elsewhere from the count.
bool noRowsLeft(Transaction &t, List list, const QSet<int> &gone)
{
    if (gone.isEmpty())
        return true;
    const QList<int> ids(gone.begin(), gone.end());
    qint64 left = 0;
    MatchDataLoader::forEachRow(t, countSql(MatchDataLoader::tableName(list)),
                                QStringLiteral("ID_RICHIESTA"), &ids,
                                [&left](const Query &q) { left += q.asBigInt(0); });
    return left == 0;
}

} // namespace

bool RequestSnapshot::Known::listsSet() const
{
    return std::all_of(lists.begin(), lists.end(), [](const TableStamp &s) { return s.isSet(); });
}

bool RequestSnapshot::Known::isSet() const
{
    if (requests.empty() || !listsSet())
        return false;
    for (const StampedTable &part : requests)
        if (!part.stamp.isSet())
            return false;
    return true;
}

qint64 RequestSnapshot::oldestActive(platform::db::Database &database)
{
    // No snapshot begun later has an older one.
    Transaction snapshot(database, platform::db::TransactionMode::Snapshot);
    const qint64 since = snapshot.oldestActive();
    snapshot.commit();
    return since;
}

void RequestSnapshot::beginReads(platform::db::Database &database, FillPlan::Snapshot use)
{
    // Before any read of the fill begins.
    const qint64 since = oldestActive(database);
    std::lock_guard lock(m_mutex);
    m_use = use;
    m_since = since;
    m_asked = false;
    m_state = State::Stale;
    m_next = {};
    m_changed.clear();
    m_present.clear();
}

RequestSnapshot::State RequestSnapshot::bringUpToDate(Transaction &t, TextDecoder &texts)
{
    std::lock_guard lock(m_mutex);
    if (m_asked)
        return m_state;
    State state = State::Stale;
    if (m_use == FillPlan::Snapshot::KeepRequests && m_known.isSet())
        state = unchanged(t) ? State::Same : readChanges(t, texts) ? State::CaughtUp : State::Stale;
    else if (m_use == FillPlan::Snapshot::KeepLists && m_known.listsSet())
        state = unchanged(t) ? State::Same : State::Stale;
    m_state = state;
    m_asked = true;
    return m_state;
}

bool RequestSnapshot::unchanged(Transaction &t) const
{
    // The likeliest to have changed first: the first difference ends the question.
    std::vector<StampedTable> tables;
    if (m_use == FillPlan::Snapshot::KeepRequests)
        tables = m_known.requests;
    for (size_t k = 0; k < kListCount; ++k)
        tables.push_back({MatchDataLoader::tableName(kLists[k]), m_known.lists[k]});
    return StampedTable::unchanged(t, tables);
}

MatchDataLoader::ListRows RequestSnapshot::keptList(size_t list) const
{
    MatchDataLoader::ListRows rows;
    rows.reserve(m_known.values[list].size());
    for (const ListValue &v : m_known.values[list])
        rows.push_back({v.request, v.value, QString(), v.key});
    return rows;
}

void RequestSnapshot::catchUp(MatchIndex &index)
{
    if (m_state != State::CaughtUp)
        return;
    for (int id : index.requestIds())
        if (!m_present.contains(id))
            index.removeRequest(id);
    for (const RequestCriteria &r : m_changed)
        index.putRequest(r);
    m_known = std::move(m_next);
    m_next = {};
}

void RequestSnapshot::record(const std::vector<RequestCriteria> &requests, const SeenVersions &seen,
                             bool halves, const ListsRows &lists)
{
    if (seen.requests.size() != requests.size()) {
        forget();
        return;
    }
    Known next;
    if (halves) {
        for (int part = 0; part < 2; ++part)
            next.requests.push_back(
                {kRequests, TableStamp::from(m_since), part, QStringLiteral("ID_RICHIESTA")});
        for (size_t i = 0; i < requests.size(); ++i)
            next.requests[next.requests[0].holds(requests[i].id) ? 0 : 1].stamp.count(
                seen.requests[i]);
    } else {
        next.requests.push_back({kRequests, TableStamp::from(m_since)});
        for (qint64 version : seen.requests)
            next.requests[0].stamp.count(version);
    }
    const bool listsKept =
        m_use == FillPlan::Snapshot::KeepLists && m_asked && m_state == State::Same;
    for (size_t k = 0; k < kListCount; ++k) {
        if (listsKept) {
            next.lists[k] = m_known.lists[k];
            next.values[k] = std::move(m_known.values[k]);
            continue;
        }
        next.lists[k] = TableStamp::from(m_since);
        for (qint64 version : seen.lists[k])
            next.lists[k].count(version);
        next.values[k].reserve(lists[k].size());
        for (const MatchDataLoader::ListRow &row : lists[k])
            next.values[k].push_back({row.request, row.value, row.key});
    }
    m_known = std::move(next);
}

void RequestSnapshot::recordRead(qint64 since, const std::vector<RequestCriteria> &requests,
                                 const SeenVersions &seen, const ListsRows &lists)
{
    {
        std::lock_guard lock(m_mutex);
        m_use = FillPlan::Snapshot::Record;
        m_since = since;
        m_asked = false;
        m_state = State::Stale;
    }
    record(requests, seen, false, lists);
}

void RequestSnapshot::forget()
{
    m_known = {};
}

bool RequestSnapshot::readChanges(Transaction &t, TextDecoder &texts)
{
    // A row whose version the known read saw is the row it read: only the others are read.
    m_next = {};
    m_changed.clear();
    m_present.clear();
    Changes changes;
    if (!scanRequests(t, changes))
        return false;
    for (size_t k = 0; k < kListCount; ++k)
        if (!scanList(t, k, changes))
            return false;
    // A deleted row leaves nothing to see but a short count: in a list with a key, the known
    // rows gone name their requests, read again in a second pass.
    for (int pass = 0;; ++pass) {
        if (changes.touched.size() > changes.limit)
            return false;
        const ListsRows rows = readTouched(t, texts, changes.touched);
        const std::optional<std::vector<size_t>> shortLists = reconcileCounts(t, changes, rows);
        if (!shortLists)
            return false;
        if (shortLists->empty())
            break;
        if (pass > 0 || !touchOwnersOfGone(t, *shortLists, changes.touched))
            return false;
    }
    m_next.requests = {{kRequests, changes.requests}};
    return true;
}

bool RequestSnapshot::scanRequests(Transaction &t, Changes &changes)
{
    // Every request: those of a version their part's read did not see are new or changed.
    const Known &kept = m_known;
    qint64 since = 0;
    qint64 known = 0;
    for (const StampedTable &part : kept.requests) {
        since = std::max(since, part.stamp.since);
        known += part.stamp.rows;
    }
    changes.limit = catchUpLimit(known);
    changes.requests = TableStamp::from(since);
    Query q(t, requestVersionsSql());
    q.execute();
    while (q.next()) {
        const int id = q.asInt(0);
        const qint64 version = q.asBigInt(1);
        m_present.insert(id);
        changes.requests.count(version);
        const auto part = std::find_if(kept.requests.begin(), kept.requests.end(),
                                       [id](const StampedTable &p) { return p.holds(id); });
        if (part == kept.requests.end())
            return false;
        if (version >= part->stamp.since && !part->stamp.recent.contains(version))
            changes.touched.insert(id);
        if (changes.touched.size() > changes.limit)
            return false; // a bulk change: read whole at once
    }
    return true;
}

bool RequestSnapshot::scanList(Transaction &t, size_t list, Changes &changes)
{
    // The list rows of versions not seen: their requests are touched, and in a list with a
    // key, the request the row belonged to as well (a row moved).
    const TableStamp &stamp = m_known.lists[list];
    const bool keyed = !MatchDataLoader::keyColumn(kLists[list]).isEmpty();
    TableStamp &now = changes.lists[list];
    now = TableStamp::from(stamp.since);
    now.rows = rowCount(t, MatchDataLoader::tableName(kLists[list]));
    QHash<int, int> ownerOf; // the known rows' requests by key, made at the first row seen
    Query q(t, listVersionsSql(kLists[list]));
    q.bind(0, QVariant(stamp.since));
    q.execute();
    while (q.next()) {
        const qint64 version = q.asBigInt(2);
        ++now.recent[version];
        if (stamp.recent.contains(version))
            continue;
        if (keyed) {
            if (ownerOf.isEmpty())
                for (const ListValue &v : m_known.values[list])
                    ownerOf.insert(v.key, v.request);
            if (const auto owner = ownerOf.constFind(q.asInt(3)); owner != ownerOf.constEnd())
                if (m_present.contains(*owner))
                    changes.touched.insert(*owner);
            if (q.isNull(0))
                continue; // in no request's list
        } else if (q.isNull(0) || q.isNull(1)) {
            return false; // a row that belongs to no request cannot be told apart
        }
        if (!m_present.contains(q.asInt(0)))
            return false;
        changes.touched.insert(q.asInt(0));
    }
    return true;
}

RequestSnapshot::ListsRows RequestSnapshot::readTouched(Transaction &t, TextDecoder &texts,
                                                        const QSet<int> &touched)
{
    QList<int> again;
    for (int id : touched)
        if (m_present.contains(id))
            again.append(id);
    std::sort(again.begin(), again.end());
    ListsRows rows;
    m_changed = MatchDataLoader::requestsById(t, again, texts, &rows);
    return rows;
}

std::optional<std::vector<size_t>>
RequestSnapshot::reconcileCounts(Transaction &t, const Changes &changes, const ListsRows &rows)
{
    // Each list must hold the kept rows of the untouched requests plus those read again, or a
    // change went where nothing points (a row deleted).
    std::vector<size_t> shortLists;
    for (size_t k = 0; k < kListCount; ++k) {
        const std::vector<ListValue> &kept = m_known.values[k];
        std::vector<ListValue> values;
        values.reserve(kept.size() + rows[k].size());
        QSet<int> gone;
        for (const ListValue &v : kept) {
            if (!m_present.contains(v.request))
                gone.insert(v.request);
            else if (!changes.touched.contains(v.request))
                values.push_back(v);
        }
        if (!noRowsLeft(t, kLists[k], gone))
            return std::nullopt;
        const qint64 dropped = qint64(kept.size() - values.size());
        for (const MatchDataLoader::ListRow &row : rows[k])
            values.push_back({row.request, row.value, row.key});
        if (m_known.lists[k].rows - dropped + qint64(rows[k].size()) != changes.lists[k].rows)
            shortLists.push_back(k);
        m_next.lists[k] = changes.lists[k];
        m_next.values[k] = std::move(values);
    }
    return shortLists;
}

bool RequestSnapshot::touchOwnersOfGone(Transaction &t, const std::vector<size_t> &lists,
                                        QSet<int> &touched) const
{
    // A list's keys show which known rows are gone and whose they were; in a list without a
    // key, nothing says whose row went.
    const qsizetype before = touched.size();
    for (size_t k : lists) {
        if (MatchDataLoader::keyColumn(kLists[k]).isEmpty())
            return false;
        QSet<int> keys;
        Query q(t, keysSql(kLists[k]));
        q.execute();
        while (q.next())
            keys.insert(q.asInt(0));
        for (const ListValue &v : m_known.values[k])
            if (!keys.contains(v.key) && m_present.contains(v.request))
                touched.insert(v.request);
    }
    return touched.size() != before; // none: the count cannot be made to agree
}

} // namespace desk::data
