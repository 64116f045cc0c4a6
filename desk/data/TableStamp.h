#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace platform::db {
class Transaction;
} // namespace platform::db

namespace desk::data {

// What a full read of a table saw, so that a later reader can tell, exactly and without
// reading the rows again, that the table still holds the same. Every row version carries the
// number of the transaction that wrote it (RDB$RECORD_VERSION). The read counts its rows, and
// apart the rows of each version from since on, where since is the oldest transaction still
// active before the read's snapshot began: whatever the read could not see was written by a
// transaction from since on, and an older version it saw is still the one of its row as long
// as no newer one came. So the table is unchanged while it holds as many rows, and as many of
// each version from since on.
struct TableStamp {
    qint64 rows = -1; // -1: no full read
    qint64 since = 0;
    QHash<qint64, qint64> recent; // version from since on: its rows

    bool isSet() const { return rows >= 0; }
    // A read about to count its rows.
    static TableStamp from(qint64 since) { return {0, since, {}}; }
    void count(qint64 version)
    {
        ++rows;
        if (version >= since)
            ++recent[version];
    }
};

// A table, or one of the halves it was read in (a table read in halves at once, each in a
// snapshot of its own, is stamped and checked half by half), with what its read saw.
struct StampedTable {
    QString table; // the caller's own constant
    TableStamp stamp;
    int half = -1;         // -1: every row; 0 or 1: the rows whose idColumn is even or odd
    QString idColumn = {}; // the caller's own constant, for a half

    // The half's condition, empty for every row.
    QString condition() const;
    // The condition of the rows of a half (part 0 or 1) by the parity of idColumn.
    static QString halfCondition(const QString &idColumn, int part);
    // Whether the row of the given ID is in the part.
    bool holds(int id) const { return half < 0 || (id % 2 != 0) == (half == 1); }

    // True when each table holds what its stamp saw. Counted in the engine (once over each
    // table, and once more over the recent versions of a table written to since), in the
    // order given, up to the first difference: a change committed before it starts is always
    // seen.
    static bool unchanged(platform::db::Transaction &transaction,
                          const std::vector<StampedTable> &tables);
};

} // namespace desk::data
