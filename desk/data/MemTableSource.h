#pragma once

#include "desk/data/ColumnStore.h"
#include "desk/data/FillPhases.h"
#include "desk/data/MemTableColumn.h"
#include "desk/data/MemTableView.h"

#include <QList>
#include <QString>

#include <optional>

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

    // Every row of the view, in the view's order. The progress run starts at once without a
    // number of steps (a busy bar) while the rows are read, again with their number once they
    // are read, and steps once per row as each is completed; it is finished also on errors.
    virtual ColumnStore fill(const MemTableView &view, desk::common::Progress &progress) = 0;
    // The record's row as it stands now (a store of that one row); nothing when the record is
    // gone (or lost its client, town or type).
    virtual std::optional<ColumnStore> fillRow(int id) = 0;
    // Whether the record, whose row fillRow() just computed, is among the matches of the
    // record of the other kind of the given ID (the record of a match view).
    virtual bool isMatchOf(int id, const ColumnStore &row, int otherId) = 0;
    // The record was saved while the table is closed: whatever the source keeps of it beyond
    // the table (the matching index) is brought up to date.
    virtual void recordSaved(int id) { Q_UNUSED(id); }

    // Where the time of the last fill went (empty when the source does not say).
    virtual FillPhases lastFillPhases() const { return {}; }
};

} // namespace desk::data
