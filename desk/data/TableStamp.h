#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>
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
    int half = -1;    // -1: every row; 0 or 1: the rows whose idColumn is even or odd
    QString idColumn = {}; // the caller's own constant, for a half

    // The half's condition (MatchDataLoader::half()), empty for every row.
    QString condition() const;
    // Whether the row of the given ID is in the part.
    bool holds(int id) const { return half < 0 || (id % 2 != 0) == (half == 1); }

    // True when each table holds what its stamp saw. Counted in the engine (once over each
    // table, and once more over the recent versions of a table written to since), in the
    // order given, up to the first difference: a change committed before it starts is always
    // seen.
    static bool unchanged(platform::db::Transaction &transaction,
                          const std::vector<StampedTable> &tables);
};

// One question to the engine shared by the reads of one fill, which run on several workers:
// whether the stamped tables are unchanged, or else whether otherwise (when given, in the same
// snapshot) makes up for the change. The first read to ask puts it, in its own snapshot, while
// the others wait for the answer; with no tables given the answer is no.
class UnchangedCheck {
public:
    using Otherwise = std::function<bool(platform::db::Transaction &)>;
    explicit UnchangedCheck(std::vector<StampedTable> tables = {}, Otherwise otherwise = {})
        : m_tables(std::move(tables)), m_otherwise(std::move(otherwise))
    {
    }
    bool ask(platform::db::Transaction &transaction);
    // After every read has ended: the answer given, false when nobody asked.
    bool answer() const { return m_answer; }

private:
    std::vector<StampedTable> m_tables;
    Otherwise m_otherwise;
    std::once_flag m_asked;
    bool m_answer = false;
};

} // namespace desk::data
