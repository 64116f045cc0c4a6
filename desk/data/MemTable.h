#pragma once

#include "desk/data/ColumnStore.h"
#include "desk/data/FillPhases.h"
#include "desk/data/MemTableColumn.h"
#include "desk/data/MemTableView.h"
#include "desk/data/RowFilter.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

class QItemSelectionModel;

namespace desk::common {
class Progress;
}

namespace desk::data {

class MemTableProxy;
class MemTableSource;

// An in-memory table (MemTableAnnunci, MemTableRichieste): the rows of one view, computed by
// its MemTableSource, exposed as a Qt model. Grids show rows() (the one filter and sort
// proxy) and share selection() (the current row).
//
// Closed, it holds nothing; open() fills it whole in one pass, with a progress run stepping
// per row; only close() and a new open() recompute it. The rows are kept in typed columns
// (ColumnStore); value() makes the variant of a cell when asked. While a fill runs (the progress
// lets events through), the table cannot be re-entered: open(), close() and refreshRow() called
// meanwhile are queued and carried out, in their order, once the fill is over. A fill that
// fails leaves the table closed and throws the error on to the caller.
//
// GUI thread only. The source must outlive the table.
class MemTable : public QAbstractTableModel {
    Q_OBJECT

public:
    // Makes the progress of one fill (the module's makes the progress window).
    using ProgressFactory = std::function<std::unique_ptr<desk::common::Progress>()>;

    MemTable(MemTableSource &source, ProgressFactory progressFactory, QObject *parent = nullptr);
    ~MemTable() override;

    // --- state and view ---
    bool isOpen() const { return m_state == State::Open; }
    bool isFilling() const { return m_state == State::Filling; }
    // The view the next opening fills; setting it changes nothing until then.
    const MemTableView &view() const { return m_view; }
    void setView(const MemTableView &view) { m_view = view; }
    // The view of the rows held now.
    const MemTableView &filledView() const { return m_filledView; }

    // Fills the table from the view; does nothing when it is open already.
    void open();
    void close();
    // The openers' protocol: close, set the view, clear the filter, open (which recomputes).
    void showView(const MemTableView &view);
    // The full-list openings: unless the view is the full list, close the table and set the
    // full list. True when it did.
    bool resetToFullList();

    // Computes one record's row again (after a save), only while the table is open: a row
    // held (filtered out or not) is replaced; a record without a row is appended when it
    // belongs to the view held. The record becomes the current row. A record that is gone
    // leaves the table as it is. In a match view the record belongs while it matches the
    // view's record: one that stops matching is taken out (and out of filledView()), one that
    // starts matching is appended. The view to fill next is not changed.
    void refreshRow(int id);
    // Removes the record's row (after a deletion); false when there is none.
    bool removeRecord(int id);
    // Where the time of the last fill went, the hand-over to this model included.
    const FillPhases &lastFillPhases() const { return m_phases; }

    // --- columns and rows (in fill order, filter and sort aside) ---
    const QList<MemTableColumn> &columns() const;
    int columnIndex(const QString &name) const; // -1 when missing
    int recordCount() const { return m_rows.rowCount(); }
    int findRecord(int id) const; // -1 when missing
    int recordId(int row) const;
    // The value (an invalid QVariant for null); derived columns are worked out.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;
    // The text a grid shows.
    QString displayText(int row, int column) const;
    const QList<int> &matchIds(int row) const;
    // The rows as stored (for the proxy's typed filters and sorts).
    const ColumnStore &store() const { return m_rows; }

    // --- filter, sort and current row ---
    MemTableProxy *rows() const { return m_proxy; }
    QItemSelectionModel *selection() const { return m_selection; }
    // Throws std::invalid_argument for a column the table lacks.
    void setFilter(const RowFilter &filter);
    void clearFilter() { setFilter(RowFilter()); }
    const RowFilter &filter() const;
    // False (and nothing changes) for a memo column or a column the table lacks.
    bool sortBy(const QString &column, Qt::SortOrder order);
    void removeSort(); // back to fill order
    int visibleCount() const;
    // The IDs of the rows shown, in the order shown.
    QList<int> visibleIds() const;
    int currentRecord() const; // -1 when no row is current
    int currentId() const;     // 0 when no row is current
    // Makes the record's row current; false (cursor unchanged) when it is not shown.
    bool locate(int id);
    void first();

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void opened();
    void closed();

private:
    enum class State { Closed, Filling, Open };
    struct Deferred {
        enum class Kind { Open, Close, Refresh } kind;
        int id = 0;
    };

    void rebuildIndex();
    void runDeferred();
    void keepCurrentVisible();

    MemTableSource &m_source;
    ProgressFactory m_progressFactory;
    State m_state = State::Closed;
    MemTableView m_view = MemTableView::fullList();
    MemTableView m_filledView = MemTableView::fullList();
    ColumnStore m_rows;
    FillPhases m_phases;
    QHash<int, int> m_rowOfId;
    std::vector<Deferred> m_deferred;
    MemTableProxy *m_proxy = nullptr;
    QItemSelectionModel *m_selection = nullptr;
};

} // namespace desk::data
