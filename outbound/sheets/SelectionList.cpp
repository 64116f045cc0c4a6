#include "outbound/sheets/SelectionList.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace outbound::sheets {

namespace {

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
    clear();
    for (const auto &[id, text] : items) {
        auto *item = new QListWidgetItem(text, this);
        item->setData(kIdRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fitColumns();
}

void SelectionList::setAllChecked(int tag)
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *it = item(i);
        const bool checked = tag == 2 ? it->checkState() != Qt::Checked : tag == 1;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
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
    setGridSize(QSize(std::max(60, viewport()->width() / 2 - 2), rowHeight));
}

} // namespace outbound::sheets
