#pragma once

#include "desk/data/MemTableSource.h"

namespace platform::db {
class Database;
}

namespace desk::data {

// The rows of MemTableAnnunci: one per listing of the view that has its client, town and both
// types, with the display columns of the searches, its matching requests (MatchIndex) and
// its send statistics.
//
// A whole fill reads the view's listings, every request with its lists and the send
// statistics in a handful of statements, then computes the rows in memory. The full list is
// ordered by listing ID; a match view by price (listings without a price first), then ID.
class ListingTableSource : public MemTableSource {
public:
    explicit ListingTableSource(platform::db::Database &database);

    const QList<MemTableColumn> &columns() const override;
    QString fillCaption() const override;
    std::vector<MemTableRow> fill(const MemTableView &view,
                                  desk::common::Progress &progress) override;
    std::optional<MemTableRow> fillRow(int id) override;
    bool isMatchOf(int id, const MemTableRow &row, int requestId) override;

private:
    platform::db::Database &m_database;
};

} // namespace desk::data
