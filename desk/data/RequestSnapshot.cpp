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

constexpr const auto &kLists = MatchDataLoader::kLists;
const QString kRequests = QStringLiteral("RICHIESTE");

} // namespace

bool RequestSnapshot::Known::listsSet() const
{
    return lists[0].isSet() && lists[1].isSet() && lists[2].isSet();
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
    for (int k = 0; k < 3; ++k)
        tables.push_back({MatchDataLoader::tableName(kLists[k]), m_known.lists[k]});
    return StampedTable::unchanged(t, tables);
}

MatchDataLoader::ListRows RequestSnapshot::keptList(int list) const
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
                             bool halves, const MatchDataLoader::ListRows (&lists)[3])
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
    for (int k = 0; k < 3; ++k) {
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
                                 const SeenVersions &seen,
                                 const MatchDataLoader::ListRows (&lists)[3])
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
    const Known &kept = m_known;

    // Every request: those of a version their part's read did not see are new or changed.
    qint64 since = 0;
    qint64 known = 0;
    for (const StampedTable &part : kept.requests) {
        since = std::max(since, part.stamp.since);
        known += part.stamp.rows;
    }
    const int limit = catchUpLimit(known);
    TableStamp requests = TableStamp::from(since);
    QSet<int> touched;
    {
        Query q(t, QStringLiteral("select ID_RICHIESTA, RDB$RECORD_VERSION from RICHIESTE"));
        q.execute();
        while (q.next()) {
            const int id = q.asInt(0);
            const qint64 version = q.asBigInt(1);
            m_present.insert(id);
            requests.count(version);
            const auto part = std::find_if(kept.requests.begin(), kept.requests.end(),
                                           [id](const StampedTable &p) { return p.holds(id); });
            if (part == kept.requests.end())
                return false;
            if (version >= part->stamp.since && !part->stamp.recent.contains(version))
                touched.insert(id);
            if (touched.size() > limit)
                return false; // a bulk change: read whole at once
        }
    }
    // The list rows of versions not seen: their requests are touched, and in a list with a
    // key, the request the row belonged to as well (a row moved).
    TableStamp lists[3];
    bool keyed[3];
    for (int k = 0; k < 3; ++k) {
        const TableStamp &stamp = kept.lists[k];
        const QString table = MatchDataLoader::tableName(kLists[k]);
        const QString key = MatchDataLoader::keyColumn(kLists[k]);
        keyed[k] = !key.isEmpty();
        lists[k] = TableStamp::from(stamp.since);
        Query total(t, QStringLiteral("select count(*) from %1").arg(table));
        total.execute();
        total.next();
        lists[k].rows = total.asBigInt(0);
        QHash<int, int> ownerOf;
        Query q(t, QStringLiteral("select ID_RICHIESTA, %1, RDB$RECORD_VERSION%2 from %3 where "
                                  "RDB$RECORD_VERSION >= ?")
                       .arg(MatchDataLoader::valueColumn(kLists[k]),
                            keyed[k] ? QStringLiteral(", ") + key : QString(), table));
        q.bind(0, QVariant(stamp.since));
        q.execute();
        while (q.next()) {
            const qint64 version = q.asBigInt(2);
            ++lists[k].recent[version];
            if (stamp.recent.contains(version))
                continue;
            if (keyed[k]) {
                if (ownerOf.isEmpty())
                    for (const ListValue &v : kept.values[k])
                        ownerOf.insert(v.key, v.request);
                if (const auto owner = ownerOf.constFind(q.asInt(3)); owner != ownerOf.constEnd())
                    if (m_present.contains(*owner))
                        touched.insert(*owner);
                if (q.isNull(0))
                    continue; // in no request's list
            } else if (q.isNull(0) || q.isNull(1)) {
                return false; // a row that belongs to no request cannot be told apart
            }
            if (!m_present.contains(q.asInt(0)))
                return false;
            touched.insert(q.asInt(0));
        }
    }

    // The touched requests read again with their lists; each list must then hold as many
    // rows as the kept rows of the untouched requests plus those read now, or a change went
    // where nothing points (a row deleted): in a list with a key, the rows known and gone
    // name their requests, read again in a second pass; in the other, everything is read.
    for (int pass = 0;; ++pass) {
        if (touched.size() > limit)
            return false;
        QList<int> again;
        for (int id : std::as_const(touched))
            if (m_present.contains(id))
                again.append(id);
        std::sort(again.begin(), again.end());
        m_changed.clear();
        MatchDataLoader::forEachRow(t,
                                    QStringLiteral("select %1 from RICHIESTE R")
                                        .arg(MatchDataLoader::requestColumns(QStringLiteral("R."))),
                                    QStringLiteral("R.ID_RICHIESTA"), &again, [&](const Query &q) {
                                        m_changed.push_back(
                                            MatchDataLoader::readRequest(q, 0, texts));
                                    });
        std::vector<int> shortLists;
        for (int k = 0; k < 3; ++k) {
            const MatchDataLoader::ListRows rows =
                MatchDataLoader::listRows(t, kLists[k], &again, false, texts);
            MatchDataLoader::attach(m_changed, kLists[k], rows);
            std::vector<ListValue> values;
            values.reserve(kept.values[k].size() + rows.size());
            QSet<int> gone;
            for (const ListValue &v : kept.values[k]) {
                if (!m_present.contains(v.request))
                    gone.insert(v.request);
                else if (!touched.contains(v.request))
                    values.push_back(v);
            }
            // The rows of the requests gone must be gone too (the schema's keys delete them
            // with their request); one left would hide a row deleted elsewhere from the count.
            if (!gone.isEmpty()) {
                const QList<int> ids(gone.begin(), gone.end());
                qint64 left = 0;
                MatchDataLoader::forEachRow(t,
                                            QStringLiteral("select count(*) from %1")
                                                .arg(MatchDataLoader::tableName(kLists[k])),
                                            QStringLiteral("ID_RICHIESTA"), &ids,
                                            [&left](const Query &q) { left += q.asBigInt(0); });
                if (left != 0)
                    return false;
            }
            const qint64 dropped = qint64(kept.values[k].size() - values.size());
            for (const MatchDataLoader::ListRow &row : rows)
                values.push_back({row.request, row.value, row.key});
            if (kept.lists[k].rows - dropped + qint64(rows.size()) != lists[k].rows)
                shortLists.push_back(k);
            m_next.lists[k] = lists[k];
            m_next.values[k] = std::move(values);
        }
        if (shortLists.empty())
            break;
        if (pass > 0)
            return false;
        const qsizetype before = touched.size();
        for (int k : shortLists) {
            if (!keyed[k])
                return false;
            QSet<int> keys;
            Query q(t, QStringLiteral("select %1 from %2")
                           .arg(MatchDataLoader::keyColumn(kLists[k]),
                                MatchDataLoader::tableName(kLists[k])));
            q.execute();
            while (q.next())
                keys.insert(q.asInt(0));
            for (const ListValue &v : kept.values[k])
                if (!keys.contains(v.key) && m_present.contains(v.request))
                    touched.insert(v.request);
        }
        if (touched.size() == before)
            return false;
    }
    m_next.requests = {{kRequests, requests}};
    return true;
}

} // namespace desk::data
