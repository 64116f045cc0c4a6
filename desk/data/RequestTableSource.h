#pragma once

#include "desk/data/MatchTableSource.h"

namespace desk::data {

// The rows of MemTableRichieste: one per request of the view that has its client, with the
// client's texts, the summaries of its lists, its bounds and wishes, its matching
// listings and its send statistics (MatchTableSource). The full list is ordered by request
// ID; a match view by the time of the last change (requests without one first), then ID.
class RequestTableSource : public MatchTableSource {
public:
    // data: what the tables of the data module share; null for a table on its own.
    explicit RequestTableSource(platform::db::Database &database, MatchData *data = nullptr);

    const QList<MemTableColumn> &columns() const override;
    QString fillCaption() const override;

protected:
    std::vector<Read> rowReads(const QList<int> *ids, Rows &rows) override;
    void attachLists(Rows &rows) override;
    void completeRows(Rows &rows) override;
    OutputColumns outputColumns() const override;
};

} // namespace desk::data
