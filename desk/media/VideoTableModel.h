#pragma once

#include "desk/media/VideoRow.h"

#include "desk/media/MediaRowsModel.h"

namespace desk::media {

// The video grid of a listing ("Elenco Video:"): one row per video in key order, the columns
// Titolo, Immagine Anteprima, Percorso Video and Codice Embedded (the code on one line, its
// line breaks shown as blanks; the tool tip holds it whole). Read-only.
class VideoTableModel : public MediaRowsModel<VideoRow> {
    Q_OBJECT

public:
    enum Column { Titolo, ImmagineAnteprima, PercorsoVideo, CodiceEmbedded, ColumnCount };

    explicit VideoTableModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

} // namespace desk::media
