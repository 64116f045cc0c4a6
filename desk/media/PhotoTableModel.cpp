/*
 * Serves the photo grid from the rows that MediaRowsModel keeps. data() answers alignment first.
 * EditRole then gets the raw numbers for the three size columns. Every other column gives the same
 * text for display, edit and tooltip, with the sizes formatted through MediaSizeText. headerData
 * gives the Italian captions for the horizontal header only.
 */
#include "desk/media/PhotoTableModel.h"

#include "desk/media/MediaSizeText.h"

namespace desk::media {

namespace {

QVariant optionalValue(const std::optional<qint32> &value)
{
    // A missing value becomes a null QVariant, so the formatters give an empty cell and EditRole
    // gives null.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

PhotoTableModel::PhotoTableModel(QObject *parent) : MediaRowsModel(parent) {}

int PhotoTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PhotoTableModel::data(const QModelIndex &index, int role) const
{
    const auto *found = rowAt(index);
    if (!found)
        return {};
    const PhotoRow &row = *found;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        // Relies on the enum order: PesoKb, Altezza and Larghezza are the last three columns, so
        // reordering the enum changes which columns align right.
        if (column >= PesoKb)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // The raw numbers are returned before the shared switch, so EditRole gives bytes and pixels
    // instead of formatted text; the other columns fall through to the display text.
    if (role == Qt::EditRole) {
        switch (column) {
        case PesoKb:
            return optionalValue(row.bytes);
        case Altezza:
            return optionalValue(row.height);
        case Larghezza:
            return optionalValue(row.width);
        default:
            break;
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    switch (column) {
    case Principale:
        return row.main;
    case Planimetria:
        return row.floorPlan;
    case Percorso:
        return row.path;
    case Didascalia:
        return row.caption;
    case PesoKb:
        // Example: 245760 bytes shows as "240,00".
        return MediaSizeText::kilobytes(optionalValue(row.bytes));
    case Altezza:
        return MediaSizeText::pixels(optionalValue(row.height));
    case Larghezza:
        return MediaSizeText::pixels(optionalValue(row.width));
    default:
        return {};
    }
}

QVariant PhotoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles keep the base class's answer, such as the row numbers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Principale:
        return QStringLiteral("Principale");
    case Planimetria:
        return QStringLiteral("Planimetria");
    case Percorso:
        return QStringLiteral("Percorso");
    case Didascalia:
        return QStringLiteral("Didascalia");
    case PesoKb:
        return QStringLiteral("Peso in Kb");
    case Altezza:
        return QStringLiteral("Altezza (px)");
    case Larghezza:
        return QStringLiteral("Larghezza (px)");
    default:
        return {};
    }
}

} // namespace desk::media
