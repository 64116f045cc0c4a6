/*
 * Serves the read-only video grid on top of MediaRowsModel<VideoRow>: rowAt maps an index to its
 * row, data picks the row's field by column, and headerData gives the column captions.
 */
#include "desk/media/VideoTableModel.h"

#include <QRegularExpression>

namespace desk::media {

VideoTableModel::VideoTableModel(QObject *parent) : MediaRowsModel(parent) {}

int VideoTableModel::columnCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no columns.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VideoTableModel::data(const QModelIndex &index, int role) const
{
    const auto *found = rowAt(index);
    if (!found)
        return {};
    // Roles other than these three get no data, so no icons, colours or fonts are supplied.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    const VideoRow &row = *found;
    switch (index.column()) {
    case Titolo:
        return row.title;
    case ImmagineAnteprima:
        return row.previewPath;
    case PercorsoVideo:
        return row.link;
    case CodiceEmbedded: {
        // The edit and tool tip roles get the code whole. For display each run of CR and LF
        // becomes one blank, e.g. "a\r\n\r\nb" shows as "a b".
        if (role != Qt::DisplayRole)
            return row.embeddedCode;
        // Static, so the expression is built once and shared by every call.
        static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
        return QString(row.embeddedCode).replace(breaks, QStringLiteral(" "));
    }
    default:
        return {};
    }
}

QVariant VideoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Titolo:
        return QStringLiteral("Titolo");
    case ImmagineAnteprima:
        return QStringLiteral("Immagine Anteprima");
    case PercorsoVideo:
        return QStringLiteral("Percorso Video");
    case CodiceEmbedded:
        return QStringLiteral("Codice Embedded");
    default:
        return {};
    }
}

} // namespace desk::media
