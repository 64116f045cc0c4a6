/*
 * Table model of the magazine grid. setRows replaces the whole list at once. Column titles, field
 * names and widths come from one table, kColumns, whose order cellText's switch follows. The title
 * background is coloured through a marker callback that the owner sets and refreshes.
 */
#include "outbound/magazines/MagazineListModel.h"

#include <QBrush>
#include <QColor>
#include <QRegularExpression>

namespace outbound::magazines {

namespace {

// One grid column: its database field, its title, and its design width (0 leaves the grid's
// default).
struct Column {
    const char *field;
    const char *title;
    int width;
};

// The position here is the column number: cellText's cases 0 to 8 and data's special cases for 5,
// 6 and 8 depend on it, so reordering must change them too.
const Column kColumns[] = {
    {"DESCRIZIONE", "Descrizione", 150},
    {"EMAIL", "EMail", 150},
    {"TELEFONO", "Telefono", 150},
    {"FAX", "Fax", 100},
    {"REFERENTE", "Referente", 150},
    {"N_ANNUNCI", "N° Max. Annunci", 0},
    {"PERIODICITA", "Periodicità Invio", 0},
    {"DATA_ULT_INVIO", "Data Ult. Invio", 0},
    {"NOTE", "Note", 150},
};
constexpr int kColumnCount = int(std::size(kColumns));

const QColor kMarkedTitle(254, 213, 153);

} // namespace

const QStringList &MagazineListModel::fields()
{
    // Built once, on first use, from kColumns in column order.
    static const QStringList names = [] {
        QStringList list;
        for (const Column &c : kColumns)
            list << QString::fromLatin1(c.field);
        return list;
    }();
    return names;
}

int MagazineListModel::designWidth(int column)
{
    // An out-of-range column gets 0, the same as "grid default".
    return column >= 0 && column < kColumnCount ? kColumns[column].width : 0;
}

void MagazineListModel::setRows(QList<MagazineRecord> rows)
{
    // A full reset, since the whole list is swapped rather than edited row by row.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MagazineListModel::rowOf(int magazineId) const
{
    // Linear search by ID; -1 when the magazine is not in the current rows, e.g. after a reload
    // without it.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == magazineId)
            return i;
    return -1;
}

void MagazineListModel::setMarkers(
    std::function<desk::common::SortMarker(const QString &field)> marker)
{
    m_marker = std::move(marker);
    // Every title is announced as changed so the view repaints all their backgrounds with the new
    // markers.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void MagazineListModel::refreshTitles()
{
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int MagazineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MagazineListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QString MagazineListModel::cellText(const MagazineRecord &m, int column)
{
    switch (column) {
    case 0:
        return m.description;
    case 1:
        return m.email;
    case 2:
        return m.phone;
    case 3:
        return m.fax;
    case 4:
        return m.contact;
    case 5:
        return QString::number(m.maxListings);
    case 6:
        return QString::number(m.interval);
    case 7:
        return sendingMomentText(m);
    case 8:
        return m.note;
    default:
        return {};
    }
}

QVariant MagazineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const MagazineRecord &m = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // A memo shows its first line in the grid, its whole text as the cell's hint.
        const QString text = cellText(m, index.column());
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        // Only the notes column (8) is cut at the first CR or LF: "riga1\r\nriga2" shows "riga1".
        // The tooltip below keeps the full text.
        return index.column() == 8 ? text.section(lineBreak, 0, 0) : text;
    }
    case Qt::ToolTipRole:
        return cellText(m, index.column());
    case Qt::TextAlignmentRole:
        // The numeric columns, maximum listings and interval, are right-aligned.
        if (index.column() == 5 || index.column() == 6)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant MagazineListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumns[section].title);
    // The background is set only when a marker callback exists and returns something other than
    // None for that column's field name.
    if (role == Qt::BackgroundRole && m_marker &&
        m_marker(fields().at(section)) != desk::common::SortMarker::None)
        return QBrush(kMarkedTitle);
    return {};
}

QString sendingMomentText(const MagazineRecord &magazine)
{
    // A magazine never sent shows an empty cell.
    if (!magazine.wasSent())
        return {};
    const QDateTime &when = magazine.lastSending;
    // A sending stored at exactly 00:00:00 shows only dd/MM/yyyy, so a date-only value gets no
    // zero time.
    if (when.time() == QTime(0, 0))
        return when.toString(QStringLiteral("dd/MM/yyyy"));
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace outbound::magazines
