/*
 * Holds the thumbnail list of the photo preview. setPhotos builds one entry per photo, pairs it by
 * position with its local path, and leaves every entry undrawn. Pictures arrive later through
 * setPicture, with images that decodeThumbnail makes; decodeThumbnail is static and touches no
 * model state. LoadedRole then tells a caller that a row has had its turn, even when decoding gave
 * nothing.
 */
#include "desk/media/PhotoThumbModel.h"

#include "desk/media/PhotoColours.h"

#include <QFileInfo>
#include <QImageReader>

namespace desk::media {

PhotoThumbModel::PhotoThumbModel(QObject *parent) : QAbstractListModel(parent)
{
    // The place of a thumbnail not (yet) drawn, so that every photo keeps its place.
    m_blank = QPixmap(kMaxSide, kMaxSide);
    m_blank.fill(Qt::transparent);
}

void PhotoThumbModel::setPhotos(const std::vector<PhotoRow> &photos, const QStringList &localPaths)
{
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        Entry entry;
        // A photo with no matching local path gets an empty one, and extra paths are ignored.
        entry.path = i < std::size_t(localPaths.size()) ? localPaths[qsizetype(i)] : QString();
        entry.caption = photos[i].caption;
        entry.colour = PhotoColours::of(photos[i]);
        m_entries.push_back(std::move(entry));
    }
    endResetModel();
}

void PhotoThumbModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void PhotoThumbModel::setPicture(int row, const QImage &image)
{
    if (row < 0 || row >= int(m_entries.size()))
        return;
    Entry &entry = m_entries[std::size_t(row)];
    // A failed decode stores a null pixmap, so the blank square still shows, but loaded is set and
    // LoadedRole reports the row as done.
    entry.picture = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    entry.loaded = true;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

int PhotoThumbModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PhotoThumbModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const Entry &entry = m_entries[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A photo with no caption is labelled with its file name.
        return entry.caption.isEmpty() ? QFileInfo(entry.path).fileName() : entry.caption;
    case Qt::DecorationRole:
        return entry.picture.isNull() ? m_blank : entry.picture;
    case Qt::BackgroundRole:
        return entry.colour;
    case Qt::ToolTipRole:
    // The tooltip shows the same local path that PathRole gives.
    case PathRole:
        return entry.path;
    case LoadedRole:
        return entry.loaded;
    default:
        return {};
    }
}

QImage PhotoThumbModel::decodeThumbnail(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const QSize box(kMaxSide, kMaxSide);
    // Only an image larger than the box is reduced, with its longer side made kMaxSide; a smaller
    // one decodes at its own size.
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace desk::media
