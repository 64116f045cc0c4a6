#pragma once

#include "desk/media/PhotoRow.h"

#include <QAbstractListModel>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace desk::media {

// The thumbnails of the photo preview: one entry per photo row in the order given, with the
// row's caption (its file name when it has none), its background colour (PhotoColours) and,
// once decoded, its picture. An entry whose file is missing or unreadable keeps its place
// with an empty picture.
class PhotoThumbModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, LoadedRole };

    static constexpr int kMaxSide = 200;

    struct Entry {
        QString path;    // the local file (resolved)
        QString caption; // DIDASCALIA
        QColor colour;
        QPixmap picture;
        bool loaded = false; // decoding has ended, with or without a picture
    };

    explicit PhotoThumbModel(QObject *parent = nullptr);

    // `localPaths[i]` is the file of photos[i].
    void setPhotos(const std::vector<PhotoRow> &photos, const QStringList &localPaths);
    void clear();
    void setPicture(int row, const QImage &image);

    const std::vector<Entry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A picture of the file at most kMaxSide on either side (smaller ones as they are);
    // null when the file is missing or not a readable image. Safe in any thread.
    static QImage decodeThumbnail(const QString &path);

private:
    std::vector<Entry> m_entries;
    QPixmap m_blank;
};

} // namespace desk::media
