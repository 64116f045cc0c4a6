#pragma once

#include "desk/media/PhotoRow.h"

#include <QAbstractTableModel>

#include <vector>

namespace desk::media {

// The photo grid of a listing ("Elenco Foto:"): one row per photo in the order given, the
// columns Principale, Planimetria, Percorso, Didascalia, Peso in Kb (kilobytes, see
// MediaSizeText), Altezza (px) and Larghezza (px). Read-only; the page replaces the rows
// after every change. Qt::EditRole gives the stored values unchanged (PESO_KB in bytes).
class PhotoTableModel : public QAbstractTableModel {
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

    void setRows(std::vector<PhotoRow> rows);
    const std::vector<PhotoRow> &rows() const { return m_rows; }
    // The row of that key, or -1.
    int rowOf(qint32 photoId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<PhotoRow> m_rows;
};

} // namespace desk::media
