#include "desk/data/TableStamp.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QVariant>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

QString StampedTable::condition() const
{
    return half < 0 ? QString() : halfCondition(idColumn, half);
}

QString StampedTable::halfCondition(const QString &idColumn, int part)
{
    // Not "= 1": the remainder of a negative odd ID is -1.
    return QStringLiteral("mod(%1, 2) %2 0").arg(idColumn, part == 0 ? u"=" : u"<>");
}

bool StampedTable::unchanged(Transaction &transaction, const std::vector<StampedTable> &tables)
{
    // Table by table, in the order given (the likeliest to have changed first): the first
    // difference ends the question.
    for (const StampedTable &t : tables) {
        if (!t.stamp.isSet())
            return false;
        const QString condition = t.condition();
        const QString from =
            t.table + (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
        // As many rows, and no version from since on: unchanged when the read saw none either.
        {
            Query q(transaction,
                    QStringLiteral("select count(*), max(RDB$RECORD_VERSION) from %1").arg(from));
            q.execute();
            if (!q.next() || q.asBigInt(0) != t.stamp.rows)
                return false;
            if (q.isNull(1) || q.asBigInt(1) < t.stamp.since) {
                if (!t.stamp.recent.isEmpty())
                    return false;
                continue;
            }
        }
        // Versions from since on, each with as many rows as the read saw.
        Query q(transaction, QStringLiteral("select RDB$RECORD_VERSION, count(*) from %1 %2 "
                                            "RDB$RECORD_VERSION >= ? group by 1")
                                 .arg(from, condition.isEmpty() ? QStringLiteral("where")
                                                                : QStringLiteral("and")));
        q.bind(0, QVariant(t.stamp.since));
        q.execute();
        QHash<qint64, qint64> now;
        while (q.next())
            now.insert(q.asBigInt(0), q.asBigInt(1));
        if (now != t.stamp.recent)
            return false;
    }
    return true;
}

} // namespace desk::data
