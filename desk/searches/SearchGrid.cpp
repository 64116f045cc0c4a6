/*
 * Sets up a read-only table view that selects one whole row and adds to it a mapping from field
 * names to model columns, a sort state applied through an outside sorter, a popup menu, row
 * colouring, a column chooser, a stored layout and cell hints. setFields must run after the model
 * is set, since it hides and shows columns by the model's column count. A refused sort clears the
 * remembered field. Layout and sort are saved and restored through FormStorage under the grid's
 * object name.
 */
#include "desk/searches/SearchGrid.h"

#include "desk/searches/SearchGridHeader.h"

#include "desk/common/ChildForm.h"
#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/FormStorage.h"
#include "desk/common/Prompter.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace desk::searches {

using common::guarded;

SearchGrid::SearchGrid(const QString &objectName, QWidget *parent) : QTableView(parent)
{
    setObjectName(objectName);
    m_header = new SearchGridHeader(this);
    setHorizontalHeader(m_header);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setMouseTracking(true);
    QPalette look = palette();
    look.setColor(QPalette::AlternateBase, look.color(QPalette::ToolTipBase));
    // The current row stays marked while the focus is elsewhere (on the filter bar).
    look.setColor(QPalette::Inactive, QPalette::Highlight,
                  look.color(QPalette::Active, QPalette::Highlight));
    look.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  look.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(look);

    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setFixedWidth(12);
    QPalette fixed = rows->palette();
    fixed.setColor(QPalette::Button, SearchGridHeader::fixedColour());
    fixed.setColor(QPalette::Window, SearchGridHeader::fixedColour());
    rows->setPalette(fixed);
    // The row titles carry no numbers, like an indicator column.
    rows->setSectionsClickable(false);
    m_header->setDefaultSectionSize(kDefaultColumnWidth);
    m_header->setMinimumSectionSize(8);

    connect(m_header, &QHeaderView::sectionClicked, this,
            [this](int column) { common::runGuarded([&] { titleClick(column); }); });
    connect(this, &QAbstractItemView::doubleClicked, this, guarded([this] { runDefaultItem(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_menu)
            m_menu->popup(viewport()->mapToGlobal(at));
    });
    // The top-left cell opens the column chooser instead of selecting all.
    if (auto *corner = findChild<QAbstractButton *>()) {
        corner->disconnect();
        corner->setToolTip(QStringLiteral("Scelta Colonne"));
        connect(corner, &QAbstractButton::clicked, this, guarded([this] { chooseColumns(); }));
    }
}

SearchGrid::~SearchGrid() = default;

void SearchGrid::setFields(const QStringList &fieldNames, const QList<Column> &shown)
{
    m_fieldNames = fieldNames;
    m_shown.clear();
    QHeaderView *header = horizontalHeader();
    // Without a model the count is 0, so every listed column is skipped and m_shown stays empty.
    const int count = model() ? model()->columnCount() : 0;
    // All columns start hidden, so only the listed ones show.
    for (int column = 0; column < count; ++column)
        setColumnHidden(column, true);
    int visual = 0;
    for (const Column &c : shown) {
        // Columns unknown to the field list or beyond the model are dropped from m_shown, so later
        // loops over m_shown only see real columns.
        const int column = columnOfField(c.field);
        if (column < 0 || column >= count)
            continue;
        m_shown.append(c);
        setColumnHidden(column, false);
        // Shown fields C, A put C at visual 0 and A at visual 1, whatever their model order.
        header->moveSection(header->visualIndex(column), visual++);
        // A width of 0 or less means the default width.
        header->resizeSection(column, c.width > 0 ? c.width : kDefaultColumnWidth);
    }
    showMarker();
}

int SearchGrid::columnOfField(const QString &field) const
{
    // Field names match without regard to case; the first match wins.
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString SearchGrid::fieldOfColumn(int column) const
{
    // value gives an empty string for a column out of range.
    return m_fieldNames.value(column);
}

void SearchGrid::setPopupMenu(QMenu *menu)
{
    m_menu = menu;
}

bool SearchGrid::runDefaultItem()
{
    QAction *item = m_menu ? m_menu->defaultAction() : nullptr;
    // Nothing runs without a menu, a default item, or when that item is disabled; the result says
    // whether it ran.
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

void SearchGrid::setRowTextColour(RowTextColour::Rule rule)
{
    // The new delegate is installed before the old one is deleted, so the view never holds a
    // deleted delegate.
    RowTextColour *previous = m_colours;
    m_colours = new RowTextColour(std::move(rule), this);
    setItemDelegate(m_colours);
    delete previous;
}

void SearchGrid::titleClick(int column)
{
    // A negative column only reapplies the current sort; a column without a field name does
    // nothing at all.
    if (column >= 0) {
        const QString field = fieldOfColumn(column);
        if (field.isEmpty())
            return;
        m_sort.click(field);
    }
    applySort();
}

void SearchGrid::setSort(const QString &field, SortState state)
{
    m_sort.set(field, state);
    applySort();
}

void SearchGrid::applySort()
{
    if (m_sorter) {
        const bool sorted = m_sort.isSorted();
        // The unsorted state still calls the sorter, with an empty field, so the data drops its
        // sort.
        const bool done = sorted ? m_sorter(m_sort.sortedField(), m_sort.state())
                                 : m_sorter(QString(), SortState::Unsorted);
        // A refused sort forgets the field, redraws the marker, shows the error and still emits
        // sortApplied.
        if (!done) {
            m_sort.forgetSortedField();
            showMarker();
            common::prompter().error(
                caption(), QStringLiteral("L'ordinamento su questo campo non è possibile"));
            emit sortApplied();
            return;
        }
    }
    showMarker();
    // A view does not scroll to a cell of a hidden column (the key column is one).
    const int shown = columnAt(0);
    if (currentIndex().isValid() && shown >= 0)
        scrollTo(currentIndex().siblingAtColumn(shown));
    emit sortApplied();
}

void SearchGrid::showMarker()
{
    const int column = m_sort.isSorted() ? columnOfField(m_sort.sortedField()) : -1;
    m_header->setSortedSection(column, column < 0 ? SortState::Unsorted : m_sort.state());
}

QString SearchGrid::caption() const
{
    // The caption is the nearest ChildForm ancestor's title, else the top-level window's.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (qobject_cast<const common::ChildForm *>(w))
            return w->windowTitle();
    }
    return window()->windowTitle();
}

void SearchGrid::chooseColumns()
{
    QStringList titles;
    QList<bool> visible;
    for (const Column &c : m_shown) {
        const int column = columnOfField(c.field);
        titles << model()->headerData(column, Qt::Horizontal).toString();
        visible << !isColumnHidden(column);
    }
    common::ColumnChooserDialog dialog(titles, visible, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<bool> chosen = dialog.visibleColumns();
    // Answers are paired by position: the i-th answer shows or hides the i-th entry of m_shown.
    for (int i = 0; i < chosen.size() && i < m_shown.size(); ++i)
        setColumnHidden(columnOfField(m_shown[i].field), !chosen[i]);
}

QStringList SearchGrid::visibleFields() const
{
    QStringList fields;
    for (const Column &c : m_shown) {
        if (!isColumnHidden(columnOfField(c.field)))
            fields << c.field;
    }
    return fields;
}

QStringList SearchGrid::storedFieldNames() const
{
    // Only the shown columns have a place and a width of their own.
    QStringList names;
    // One entry per field, empty for fields not shown: with fields ID, Name, Town and only Name
    // shown it is empty, Name, empty.
    for (int column = 0; column < m_fieldNames.size(); ++column)
        names << QString();
    for (const Column &c : m_shown) {
        const int column = columnOfField(c.field);
        if (column >= 0)
            names[column] = m_fieldNames[column];
    }
    return names;
}

void SearchGrid::saveState(const common::FormStorage &storage) const
{
    m_sort.save(storage, objectName());
    storage.saveColumns(objectName(), *horizontalHeader(), storedFieldNames());
}

void SearchGrid::restoreState(const common::FormStorage &storage)
{
    // A stored sort is kept only for a field among the shown columns that the optional sortable
    // check accepts.
    const auto sortable = [this](const QString &field) {
        bool shown = false;
        for (const Column &c : m_shown)
            shown = shown || c.field.compare(field, Qt::CaseInsensitive) == 0;
        return shown && (!m_sortable || m_sortable(field));
    };
    m_sort.restore(storage, objectName(), sortable);
    storage.restoreColumns(objectName(), *horizontalHeader(), storedFieldNames());
    showMarker();
}

bool SearchGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // Cell hints: the whole text of a cell too narrow for it.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex cell = indexAt(help->pos());
    const QString text = cell.isValid() ? cell.data(Qt::DisplayRole).toString() : QString();
    const QRect rect = visualRect(cell);
    // No hint when the cell is empty or its text fits the cell's width less 6 pixels; returning
    // true keeps the base view from showing its own tooltip.
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) <= rect.width() - 6) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The hint stays while the mouse is within the cell's rectangle.
    QToolTip::showText(help->globalPos(), text, viewport(), rect);
    return true;
}

} // namespace desk::searches
