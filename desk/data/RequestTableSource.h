#pragma once

#include "desk/data/MemTableSource.h"

namespace platform::db {
class Database;
}

namespace desk::data {

// The rows of MemTableRichieste: one per request of the view that has its client, with the
// client's texts, the summaries of its three lists, its bounds and wishes, its matching
// listings (MatchIndex) and its send statistics.
//
// A whole fill reads the view's requests with their lists, every active listing and the send
// statistics in a handful of statements, then computes the rows in memory. The full list is
// ordered by request ID; a match view by the time of the last change (requests without one
// first), then ID.
class RequestTableSource : public MemTableSource {
public:
    explicit RequestTableSource(platform::db::Database &database);

    const QList<MemTableColumn> &columns() const override;
    QString fillCaption() const override;
    std::vector<MemTableRow> fill(const MemTableView &view,
                                  desk::common::Progress &progress) override;
    std::optional<MemTableRow> fillRow(int id) override;
    bool isMatchOf(int id, const MemTableRow &row, int listingId) override;

private:
    platform::db::Database &m_database;
};

} // namespace desk::data
