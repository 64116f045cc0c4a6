#include "desk/media/VideoTableModel.h"

#include <QRegularExpression>

namespace desk::media {

VideoTableModel::VideoTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void VideoTableModel::setRows(std::vector<VideoRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int VideoTableModel::rowOf(qint32 videoId) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == videoId)
            return int(i);
    }
    return -1;
}

int VideoTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VideoTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VideoTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    const VideoRow &row = m_rows[std::size_t(index.row())];
    switch (index.column()) {
    case Titolo:
        return row.title;
    case ImmagineAnteprima:
        return row.previewPath;
    case PercorsoVideo:
        return row.link;
    case CodiceEmbedded: {
        if (role != Qt::DisplayRole)
            return row.embeddedCode;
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
