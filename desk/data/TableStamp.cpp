#include "desk/data/TableStamp.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QStringList>
#include <QVariant>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

bool StampedTable::unchanged(Transaction &transaction, const std::vector<StampedTable> &tables)
{
    const auto from = [](const StampedTable &t) {
        return t.table + (t.condition.isEmpty() ? QString() : QStringLiteral(" where ") + t.condition);
    };
    QStringList totals;
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i].stamp.isSet())
            return false;
        totals << QStringLiteral("select %1, count(*), max(RDB$RECORD_VERSION) from %2")
                      .arg(i)
                      .arg(from(tables[i]));
    }
    if (totals.isEmpty())
        return true;
    // As many rows, and no version from since on: unchanged when the read saw none either.
    std::vector<size_t> written;
    {
        Query q(transaction, totals.join(QStringLiteral(" union all ")));
        q.execute();
        size_t seen = 0;
        while (q.next()) {
            const size_t i = size_t(q.asInt(0));
            const TableStamp &stamp = tables.at(i).stamp;
            ++seen;
            if (q.asBigInt(1) != stamp.rows)
                return false;
            if (!q.isNull(2) && q.asBigInt(2) >= stamp.since)
                written.push_back(i);
            else if (!stamp.recent.isEmpty())
                return false;
        }
        if (seen != tables.size())
            return false;
    }
    if (written.empty())
        return true;
    // Versions from since on, each with as many rows as the read saw.
    QStringList recent;
    for (size_t i : written)
        recent << QStringLiteral("select %1, RDB$RECORD_VERSION, count(*) from %2 %3 "
                                 "RDB$RECORD_VERSION >= ? group by 2")
                      .arg(i)
                      .arg(from(tables[i]),
                           tables[i].condition.isEmpty() ? QStringLiteral("where")
                                                         : QStringLiteral("and"));
    std::vector<QHash<qint64, qint64>> now(tables.size());
    Query q(transaction, recent.join(QStringLiteral(" union all ")));
    for (size_t k = 0; k < written.size(); ++k)
        q.bind(int(k), QVariant(tables[written[k]].stamp.since));
    q.execute();
    while (q.next())
        now.at(size_t(q.asInt(0))).insert(q.asBigInt(1), q.asBigInt(2));
    for (size_t i : written)
        if (now[i] != tables[i].stamp.recent)
            return false;
    return true;
}

bool UnchangedCheck::ask(Transaction &transaction)
{
    if (m_tables.empty())
        return false;
    // A failed question is asked again by the next read.
    std::call_once(m_asked, [&] { m_answer = StampedTable::unchanged(transaction, m_tables); });
    return m_answer;
}

} // namespace desk::data
