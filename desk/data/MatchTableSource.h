#pragma once

#include "desk/data/FillPlan.h"
#include "desk/data/FillReads.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTableSource.h"

#include <memory>
#include <vector>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace desk::data {

class FillRunner;
class TextDecoder;

// What the two table sources (MemTableAnnunci's and MemTableRichieste's) share: a fill plans
// its reads (planFill()), runs them at once on the workers' attachments (FillRunner), brings
// the index up to date from them, orders the rows, and completes each with its matches from
// the index and its send statistics. A refresh reads its one record on the module's
// attachment and matches it against the live index.
class MatchTableSource : public MemTableSource {
public:
    ~MatchTableSource() override;

    ColumnStore fill(const MemTableView &view, desk::common::Progress &progress) final;
    std::optional<ColumnStore> fillRow(int id) final;
    bool isMatchOf(int id, const ColumnStore &row, int otherId) final;
    void recordSaved(int id) final;
    FillPhases lastFillPhases() const final { return m_phases; }

    using Rows = FillRows;
    using Read = FillRead;

protected:
    // data null: the source keeps match data of its own (a table on its own, in tests).
    MatchTableSource(platform::db::Database &database, MatchData *data, RecordKind kind);

    // The reads of the rows of the given records (every one when ids is null, each half of
    // the table in a read of its own: FillRows::addPart()); they run at once, each on its own
    // attachment, and fill separate members of rows. A read of every request gives the
    // versions it saw (FillRows::seen).
    virtual std::vector<Read> rowReads(const QList<int> *ids, Rows &rows) = 0;
    // After the reads, on the calling thread: what the records' criteria need of more than
    // one read.
    virtual void attachLists(Rows &rows) { Q_UNUSED(rows); }
    // Then the rows' columns made of more than one read. It may run on a worker while the
    // index is brought up to date: it writes rows.store only, and reads nothing of rows but
    // what the reads filled.
    virtual void completeRows(Rows &rows) { Q_UNUSED(rows); }
    // The columns the fill completes.
    struct OutputColumns {
        int matchCount = 0;
        int sendCount = 0;
        int lastSent = 0;
    };
    virtual OutputColumns outputColumns() const = 0;

    platform::db::Database &database() const { return m_database; }
    // Every row of a request list (by its place in MatchDataLoader::kLists), in the order of
    // the table, for a full fill's read: kept from the last read while no list changed since
    // (RequestSnapshot), read now otherwise with the versions seen.
    MatchDataLoader::ListRows wholeList(platform::db::Transaction &transaction, size_t list,
                                        TextDecoder &texts, std::vector<qint64> &versions);

private:
    void readAll(const FillPlan &plan, const QList<int> *ids, FillReads &reads);
    void updateIndex(const FillPlan &plan, FillReads &reads);
    void putRows(const Rows &rows);
    std::vector<int> orderOf(const Rows &rows, bool fullList) const;
    void matchAll(FillRunner &runner, ColumnStore &store) const;
    void complete(ColumnStore &store, int row, const QHash<int, SendStatistics> &sends,
                  FillPhases &phases) const;
    void ensureIndexLoaded();

    platform::db::Database &m_database;
    std::unique_ptr<MatchData> m_ownData;
    MatchData &m_data;
    RecordKind m_kind;
    FillPhases m_phases;
};

} // namespace desk::data
