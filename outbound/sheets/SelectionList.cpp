/*
 * A QListWidget of checkable items laid out in two columns. setItems replaces the items, storing
 * each ID under kIdRole, and the check methods read and write those items by that role. fitColumns
 * resets the grid after every setItems and resize so that two columns fit the viewport width.
 */
#include "outbound/sheets/SelectionList.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace outbound::sheets {

namespace {

// IDs live under their own role, apart from the shown text.
constexpr int kIdRole = Qt::UserRole + 1;

} // namespace

SelectionList::SelectionList(QWidget *parent) : QListWidget(parent)
{
    // Items fill the first column top to bottom, then the second, scrolling sideways.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SelectionList::setItems(const QList<std::pair<int, QString>> &items)
{
    // Clearing first means a second call replaces the items instead of adding to them; every new
    // item starts unchecked.
    clear();
    for (const auto &[id, text] : items) {
        auto *item = new QListWidgetItem(text, this);
        item->setData(kIdRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fitColumns();
}

void SelectionList::checkAll()
{
    setAllChecked([](bool) { return true; });
}

void SelectionList::uncheckAll()
{
    setAllChecked([](bool) { return false; });
}

void SelectionList::invertChecks()
{
    setAllChecked([](bool wasChecked) { return !wasChecked; });
}

// One loop serves all three buttons: checked is given whether the item is checked now, so for
// invert a checked item gets false and becomes unchecked.
void SelectionList::setAllChecked(const std::function<bool(bool wasChecked)> &checked)
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *it = item(i);
        it->setCheckState(checked(it->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> SelectionList::checkedIds() const
{
    QList<int> ids;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked)
            ids << item(i)->data(kIdRole).toInt();
    }
    return ids;
}

// Only the first item with this ID changes; any later one with the same ID is left as it was.
bool SelectionList::check(int id, bool checked)
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kIdRole).toInt() == id) {
            item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void SelectionList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    fitColumns();
}

void SelectionList::fitColumns()
{
    const int rowHeight = fontMetrics().height() + 4;
    // Cells are half the viewport wide minus 2, at least 60, and one line plus 4 high: a 500-wide
    // viewport gives 248, so two columns fit, while a 100-wide one gives 60 and fits only one.
    setGridSize(QSize(std::max(60, viewport()->width() / 2 - 2), rowHeight));
}

} // namespace outbound::sheets
