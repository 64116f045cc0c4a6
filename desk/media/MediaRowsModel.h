#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace desk::media {

// What the photo and video grids of a listing share: their rows (each with its key `id`) in
// the order given, replaced whole after every change of the page. Read-only.
template <typename Row> class MediaRowsModel : public QAbstractTableModel {
public:
    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Row> &rows() const { return m_rows; }

    // The row of that key, or -1.
    int rowOf(qint32 id) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].id == id)
                return int(i);
        }
        return -1;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    using QAbstractTableModel::QAbstractTableModel;

    // The row an index of the grid points at; nullptr for none.
    const Row *rowAt(const QModelIndex &index) const
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()))
            return nullptr;
        return &m_rows[std::size_t(index.row())];
    }

private:
    std::vector<Row> m_rows;
};

} // namespace desk::media
