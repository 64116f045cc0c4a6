#include "desk/data/RequestsCatchUp.h"

#include "desk/data/MatchDataLoader.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QVariant>

#include <algorithm>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;
constexpr const auto &kLists = MatchDataLoader::kLists;

std::optional<RequestsCatchUp> RequestsCatchUp::read(Transaction &t,
                                                     const MatchData::RequestReads &kept,
                                                     TextDecoder &texts)
{
    if (!kept.isSet())
        return std::nullopt;
    RequestsCatchUp out;

    // Every request: those of a version their part's read did not see are new or changed.
    qint64 since = 0;
    for (const StampedTable &part : kept.requests)
        since = std::max(since, part.stamp.since);
    TableStamp requests = TableStamp::from(since);
    QSet<int> touched;
    {
        Query q(t, QStringLiteral("select ID_RICHIESTA, RDB$RECORD_VERSION from RICHIESTE"));
        q.execute();
        while (q.next()) {
            const int id = q.asInt(0);
            const qint64 version = q.asBigInt(1);
            out.present.insert(id);
            requests.count(version);
            const auto part = std::find_if(kept.requests.begin(), kept.requests.end(),
                                           [id](const StampedTable &p) { return p.holds(id); });
            if (part == kept.requests.end())
                return std::nullopt;
            if (version >= part->stamp.since && !part->stamp.recent.contains(version))
                touched.insert(id);
        }
    }
    // The list rows of versions not seen: their requests are touched too.
    TableStamp lists[3];
    for (int k = 0; k < 3; ++k) {
        const TableStamp &stamp = kept.lists[k];
        lists[k] = TableStamp::from(stamp.since);
        Query total(t, QStringLiteral("select count(*) from %1")
                           .arg(MatchDataLoader::tableName(kLists[k])));
        total.execute();
        total.next();
        lists[k].rows = total.asBigInt(0);
        Query q(t, QStringLiteral("select ID_RICHIESTA, %1, RDB$RECORD_VERSION from %2 where "
                                  "RDB$RECORD_VERSION >= ?")
                       .arg(MatchDataLoader::valueColumn(kLists[k]),
                            MatchDataLoader::tableName(kLists[k])));
        q.bind(0, QVariant(stamp.since));
        q.execute();
        while (q.next()) {
            const qint64 version = q.asBigInt(2);
            ++lists[k].recent[version];
            if (stamp.recent.contains(version))
                continue;
            // A new row that belongs to no request cannot be told apart.
            if (q.isNull(0) || q.isNull(1) || !out.present.contains(q.asInt(0)))
                return std::nullopt;
            touched.insert(q.asInt(0));
        }
    }

    // The touched requests that are still there, read again with their lists.
    QList<int> again;
    for (int id : std::as_const(touched))
        if (out.present.contains(id))
            again.append(id);
    std::sort(again.begin(), again.end());
    MatchDataLoader::forEachRow(
        t,
        QStringLiteral("select %1 from RICHIESTE R")
            .arg(MatchDataLoader::requestColumns(QStringLiteral("R."))),
        QStringLiteral("R.ID_RICHIESTA"), &again,
        [&](const Query &q) { out.changed.push_back(MatchDataLoader::readRequest(q, 0, texts)); });
    for (int k = 0; k < 3; ++k) {
        const MatchDataLoader::ListRows rows =
            MatchDataLoader::listRows(t, kLists[k], &again, false, texts);
        MatchDataLoader::attach(out.changed, kLists[k], rows);
        // The kept rows of the untouched requests still there, then those read now: as many
        // as the table holds, or a change went where nothing points.
        std::vector<MatchData::ListValue> values;
        values.reserve(kept.listValues[k].size() + rows.size());
        QSet<int> gone;
        for (const MatchData::ListValue &v : kept.listValues[k]) {
            if (!out.present.contains(v.request))
                gone.insert(v.request);
            else if (!touched.contains(v.request))
                values.push_back(v);
        }
        // The rows of the requests gone must be gone too (the schema's keys delete them with
        // their request); one left would hide a row deleted elsewhere from the count.
        if (!gone.isEmpty()) {
            const QList<int> ids(gone.begin(), gone.end());
            qint64 left = 0;
            MatchDataLoader::forEachRow(
                t,
                QStringLiteral("select count(*) from %1")
                    .arg(MatchDataLoader::tableName(kLists[k])),
                QStringLiteral("ID_RICHIESTA"), &ids,
                [&left](const Query &q) { left += q.asBigInt(0); });
            if (left != 0)
                return std::nullopt;
        }
        const qint64 dropped = qint64(kept.listValues[k].size() - values.size());
        for (const MatchDataLoader::ListRow &row : rows)
            values.push_back({row.request, row.value});
        if (kept.lists[k].rows - dropped + qint64(rows.size()) != lists[k].rows)
            return std::nullopt;
        out.reads.lists[k] = lists[k];
        out.reads.listValues[k] = std::move(values);
    }
    out.reads.requests = {{QStringLiteral("RICHIESTE"), requests}};
    return out;
}

} // namespace desk::data
