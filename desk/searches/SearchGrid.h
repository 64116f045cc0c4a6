#pragma once

#include "desk/searches/RowTextColour.h"
#include "desk/searches/SortCycle.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace desk::common {
class FormStorage;
}

namespace desk::searches {

class SearchGridHeader;

// The grid of a search or list window (DBGridAnnunci, DBGridRichieste, DBGridClienti ...):
// whole rows selected, alternate rows on the info-background colour, titles and fixed cells
// in the grid colours, cell hints for texts wider than their column, and
//  - the title-click sort (SortCycle): a click on a title runs titleClick(column); the rows
//    are sorted by the form's Sorter; a sort the rows refuse (a memo column) shows "L'ordinamento
//    su questo campo non è possibile" and forgets the sorted field;
//  - the column chooser ("Scelta Colonne") on a click of the top-left cell;
//  - the context menu, whose default item a double click on a row runs;
//  - the form storage of the sort state and of the columns' order and widths (not of the
//    columns the chooser hid).
//
// Use: make the grid, setModel() (and, over a data-module table, setSelectionModel() with
// the table's shared selection), then setFields(), setSorter(), setPopupMenu(); call
// saveState()/restoreState() from the form's saveProperties()/restoreProperties(), and
// titleClick() with no column after the rows were (re)loaded. GUI thread only.
class SearchGrid : public QTableView {
    Q_OBJECT

public:
    // One column the grid shows; width 0 keeps the default width.
    struct Column {
        QString field;
        int width = 0;
    };
    // Puts the rows in the order of the state on `field` (field empty and Unsorted: the load
    // order). False when the rows cannot be sorted on that field; they then keep their order.
    using Sorter = std::function<bool(const QString &field, SortState state)>;

    static constexpr int kDefaultColumnWidth = 64;
    static constexpr int kRowHeight = 17;

    explicit SearchGrid(const QString &objectName, QWidget *parent = nullptr);
    ~SearchGrid() override;

    // `fieldNames` names every column of the model (by model column); `shown` lists those the
    // grid shows, in their order. The model's other columns stay hidden and the chooser does
    // not offer them. Call after setModel().
    void setFields(const QStringList &fieldNames, const QList<Column> &shown);
    // The model column of a field (-1 when the model has none), and the field of a column.
    int columnOfField(const QString &field) const;
    QString fieldOfColumn(int column) const;
    const QList<Column> &shownColumns() const { return m_shown; }

    void setSorter(Sorter sorter) { m_sorter = std::move(sorter); }
    // Whether a restored sorted field may be used; without it every field of the grid may.
    void setSortableField(std::function<bool(const QString &field)> sortable)
    {
        m_sortable = std::move(sortable);
    }

    // The context menu (the grid does not own it). A double click on a row runs its default
    // item (QMenu::defaultAction()) when that item is enabled.
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_menu; }
    // Runs the default item as a double click does; false when there is none or it is off.
    bool runDefaultItem();

    // Text colours of rows of their own (RowTextColour::Rule); an empty rule draws normally.
    void setRowTextColour(RowTextColour::Rule rule);

    // DBGrid…TitleClick: a click on the title of `column` turns the sort (SortCycle::click)
    // and applies it; with no column (-1) the current state is applied again and never turned:
    // openers call it after they (re)opened the rows.
    void titleClick(int column = -1);
    const SortCycle &sortCycle() const { return m_sort; }
    // Sets the state without a click and applies it (restored choices, callers' own sorts).
    void setSort(const QString &field, SortState state);

    // "Scelta Colonne": at least one shown column stays visible.
    void chooseColumns();
    // The columns the chooser left visible (fields, in the design order).
    QStringList visibleFields() const;

    void saveState(const common::FormStorage &storage) const;
    // The stored sort state (applied at the next titleClick()) and the columns' order and
    // widths.
    void restoreState(const common::FormStorage &storage);

    SearchGridHeader *titleRow() const { return m_header; }

signals:
    // After every title click or re-application (the rows may be in a new order).
    void sortApplied();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void applySort();
    void showMarker();
    QString caption() const;
    QStringList storedFieldNames() const;

    QStringList m_fieldNames;
    QList<Column> m_shown;
    SortCycle m_sort;
    Sorter m_sorter;
    std::function<bool(const QString &)> m_sortable;
    QPointer<QMenu> m_menu;
    SearchGridHeader *m_header = nullptr;
    RowTextColour *m_colours = nullptr;
};

} // namespace desk::searches
