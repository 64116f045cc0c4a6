#pragma once

#include "desk/data/MemTableColumn.h"
#include "desk/data/MemTableRow.h"
#include "desk/data/MemTableView.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace desk::common {
class Progress;
}

namespace desk::data {

// Computes the rows of one in-memory table from the database: all rows of a view at once, or
// one row again. Column 0 of every table is the record's ID. Errors are thrown (DbError);
// a source never talks to the user.
class MemTableSource {
public:
    virtual ~MemTableSource() = default;

    virtual const QList<MemTableColumn> &columns() const = 0;
    // The caption of the progress of a whole fill ("Calcolo Incroci su Annunci").
    virtual QString fillCaption() const = 0;

    // Every row of the view, in the view's order, stepping progress once per row (the run
    // is started with the number of rows, and finished also on errors).
    virtual std::vector<MemTableRow> fill(const MemTableView &view,
                                          desk::common::Progress &progress) = 0;
    // The record's row as it stands now; nothing when the record is gone (or lost its
    // client, town or type).
    virtual std::optional<MemTableRow> fillRow(int id) = 0;
    // Whether the record, whose row fillRow() just computed, is among the matches of the
    // record of the other kind of the given ID (the record of a match view).
    virtual bool isMatchOf(int id, const MemTableRow &row, int otherId) = 0;
};

} // namespace desk::data
