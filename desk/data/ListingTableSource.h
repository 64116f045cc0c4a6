#pragma once

#include "desk/data/MatchTableSource.h"

namespace desk::data {

// The rows of MemTableAnnunci: one per listing of the view that has its client, town and both
// types, with the display columns of the searches, its matching requests and its send
// statistics (MatchTableSource). The full list is ordered by listing ID; a match view by
// price (listings without a price first), then ID.
class ListingTableSource : public MatchTableSource {
public:
    // data: what the tables of the data module share; null for a table on its own.
    explicit ListingTableSource(platform::db::Database &database, MatchData *data = nullptr);

    const QList<MemTableColumn> &columns() const override;
    QString fillCaption() const override;

protected:
    std::vector<Read> rowReads(const QList<int> *ids, Rows &rows) override;
    OutputColumns outputColumns() const override;
};

} // namespace desk::data
