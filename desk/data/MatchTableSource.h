#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/MatchData.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MemTableSource.h"
#include "desk/data/RequestCriteria.h"
#include "desk/data/TableStamp.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace desk::data {

class TextDecoder;

// What the two table sources (MemTableAnnunci's and MemTableRichieste's) share: a fill reads
// the view's rows, and the records of both kinds when the matching index must be loaded, in
// reads that run at once on the workers' attachments; it then brings the index up to date,
// orders the rows, and completes each with its matches from the index and its send
// statistics. A match view whose index is loaded reads its own rows only. A refresh reads its
// one record on the module's attachment and matches it against the live index.
class MatchTableSource : public MemTableSource {
public:
    ~MatchTableSource() override;

    ColumnStore fill(const MemTableView &view, desk::common::Progress &progress) final;
    std::optional<ColumnStore> fillRow(int id) final;
    bool isMatchOf(int id, const ColumnStore &row, int otherId) final;
    void recordSaved(int id) final;
    FillPhases lastFillPhases() const final { return m_phases; }

    // The rows a read gives, with the criteria of their records (of the source's kind) and
    // the key of their order in a match view (a null key first).
    struct Rows {
        explicit Rows(const QList<MemTableColumn> &columns) : store(columns) {}
        ColumnStore store;
        std::vector<ListingCriteria> listings;
        std::vector<RequestCriteria> requests;        // every request read, also one without a row
        std::vector<std::optional<double>> viewOrder; // per row
        MatchDataLoader::ListRows lists[3];
        QHash<int, QString> names[3];
        // What the reads of whole tables saw (RICHIESTE, in the parts it was read in, and its
        // lists), for a reader that read them.
        std::vector<StampedTable> requestStamps;
        TableStamp listStamps[3];
        // Rows read at the same time by reads of their own (a whole table in parts), appended
        // to these once every read has ended; only the store, the criteria, the order keys
        // and the request stamps are taken.
        std::vector<std::unique_ptr<Rows>> parts;
        Rows &addPart();
    };
    using Read = std::function<void(platform::db::Transaction &, TextDecoder &)>;

protected:
    enum class Kind { Listings, Requests };

    // data null: the source keeps match data of its own (a table on its own, in tests).
    MatchTableSource(platform::db::Database &database, MatchData *data, Kind kind);

    // The reads of the rows of the given records (every one when ids is null); they may run
    // at once, each on its own attachment, and fill separate members of rows.
    virtual std::vector<Read> rowReads(const QList<int> *ids, Rows &rows) = 0;
    // After the reads, on the calling thread: what the records' criteria need of more than
    // one read.
    virtual void attachLists(Rows &rows) { Q_UNUSED(rows); }
    // Then the rows' columns made of more than one read. It may run on a thread of its own
    // while the index is brought up to date: it writes rows.store only, and reads nothing
    // of rows but what the reads filled.
    virtual void completeRows(Rows &rows) { Q_UNUSED(rows); }
    // The columns the fill completes.
    struct OutputColumns {
        int matchCount = 0;
        int sendCount = 0;
        int lastSent = 0;
    };
    virtual OutputColumns outputColumns() const = 0;

    platform::db::Database &database() const { return m_database; }
    // Every row of a request list (0 towns, 1 listing types, 2 property types), in the order
    // of the table, for a full fill's read: kept
    // from the last read when no list changed since (asked of the engine once per fill),
    // read now otherwise; stamp: what the rows stand for.
    MatchDataLoader::ListRows wholeList(platform::db::Transaction &transaction, int list,
                                        TextDecoder &texts, TableStamp &stamp);
    // The oldest transaction active before the reads of the fill under way began: the
    // stamps of its whole-table reads count the versions from it on.
    qint64 readsSince() const { return m_since; }

private:
    void readAll(const MemTableView &view, Rows &rows, QHash<int, SendStatistics> &sends);
    // The index loaded whole; stamps: what the reads of the requests saw (unset: nothing
    // to keep), kept with the lists' rows.
    void loadIndex(std::vector<ListingCriteria> listings, std::vector<RequestCriteria> requests,
                   MatchData::RequestReads stamps, const MatchDataLoader::ListRows (&lists)[3]);
    static void mergeParts(Rows &rows);
    void putRows(const Rows &rows);
    std::vector<int> orderOf(const Rows &rows, bool fullList) const;
    void matchAll(ColumnStore &store) const;
    void complete(ColumnStore &store, int row, const QHash<int, SendStatistics> &sends,
                  FillPhases &phases) const;
    void ensureIndexLoaded();

    platform::db::Database &m_database;
    std::unique_ptr<MatchData> m_ownData;
    MatchData &m_data;
    Kind m_kind;
    FillPhases m_phases;
    qint64 oldestActiveNow() const;

    std::unique_ptr<UnchangedCheck> m_listsCheck; // of the fill under way
    qint64 m_since = 0;
};

} // namespace desk::data
