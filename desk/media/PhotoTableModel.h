#pragma once

#include "desk/media/PhotoRow.h"

#include "desk/media/MediaRowsModel.h"

namespace desk::media {

// The photo grid of a listing ("Elenco Foto:"): one row per photo in the order given, the
// columns Principale, Planimetria, Percorso, Didascalia, Peso in Kb (kilobytes, see
// MediaSizeText), Altezza (px) and Larghezza (px). Read-only; the page replaces the rows
// after every change. Qt::EditRole gives the stored values unchanged (PESO_KB in bytes).
class PhotoTableModel : public MediaRowsModel<PhotoRow> {
    Q_OBJECT

public:
    enum Column {
        Principale,
        Planimetria,
        Percorso,
        Didascalia,
        PesoKb,
        Altezza,
        Larghezza,
        ColumnCount
    };

    explicit PhotoTableModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

} // namespace desk::media
