/*
 * Table model of the sending window's queue. setRows replaces all rows at once. The text columns
 * are read-only. The photo column is a checkbox: a user toggle only emits photoChangeRequested,
 * and the cell changes when the window calls setPhoto after storing the new flag.
 */
#include "outbound/magazines/MagazineQueueModel.h"

#include "outbound/magazines/MagazineMailText.h"

#include <QLocale>

namespace outbound::magazines {

namespace {

struct ColumnInfo {
    const char *title;
    int width;
};

// Titles and design widths, indexed by column number; the order must follow the model's column
// constants.
const ColumnInfo kColumns[] = {
    {"Riferimento", 148}, {"N° Locali", 79},    {"Comune", 242},
    {"Prezzo", 90},       {"Prz Visibile", 70}, {"Foto S/N", 60},
};

QString priceText(double price)
{
    // The price is shown as Italian currency with the "€" symbol; the mail text uses
    // MagazineMailText::price instead.
    return QLocale(QLocale::Italian, QLocale::Italy).toCurrencyString(price, QStringLiteral("€"));
}

} // namespace

int MagazineQueueModel::designWidth(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].width : 0;
}

void MagazineQueueModel::setRows(QList<QueueRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MagazineQueueModel::rowOf(int queueRowId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == queueRowId)
            return i;
    return -1;
}

void MagazineQueueModel::setPhoto(int row, bool photo)
{
    // A row outside the list is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].photo = photo ? QStringLiteral("S") : QStringLiteral("N");
    const QModelIndex cell = index(row, Photo);
    emit dataChanged(cell, cell);
}

int MagazineQueueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MagazineQueueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MagazineQueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QueueRow &r = m_rows.at(index.row());
    if (index.column() == Photo) {
        // The photo column offers only a check state, with no text or tooltip.
        if (role == Qt::CheckStateRole)
            return r.attachesPhoto() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Rooms || index.column() == Price))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Display and tooltip return the same text.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Reference:
        return r.reference;
    case Rooms:
        return MagazineMailText::rooms(r.rooms);
    case Town:
        return r.town;
    case Price:
        return priceText(r.price);
    case PriceVisible:
        return r.priceVisible;
    default:
        return {};
    }
}

bool MagazineQueueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A row without a listing (listingId 0) cannot change its photo flag.
    if (!index.isValid() || index.column() != Photo || role != Qt::CheckStateRole ||
        index.row() >= m_rows.size() || m_rows.at(index.row()).listingId == 0)
        return false;
    // Shown once stored: the window calls setPhoto() after the write.
    emit photoChangeRequested(index.row(), value.toInt() == Qt::Checked);
    // Returns false so the view keeps the old state until the window confirms through setPhoto.
    return false;
}

Qt::ItemFlags MagazineQueueModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The checkbox is offered only where setData would accept a change: the photo column of a row
    // with a listing.
    if (index.isValid() && index.column() == Photo && index.row() < m_rows.size() &&
        m_rows.at(index.row()).listingId != 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant MagazineQueueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only valid horizontal display titles come from kColumns; everything else goes to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QString::fromUtf8(kColumns[section].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace outbound::magazines
