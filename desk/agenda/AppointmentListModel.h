#pragma once

#include "desk/agenda/AppointmentRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace desk::agenda {

// The appointment list's grid: Data, Inizio App.to, Fine App.to, Descrizione, Cliente
// Annuncio, Cliente Richiesta. The two client columns show the name with the phones and the
// e-mail given; SortRole gives the values the grid sorts by.
class AppointmentListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        DateColumn,
        StartColumn,
        EndColumn,
        DescriptionColumn,
        ListingClientColumn,
        RequestClientColumn,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<AppointmentRow> rows);
    const QList<AppointmentRow> &rows() const { return m_rows; }
    const AppointmentRow &row(int index) const { return m_rows.at(index); }

    // The field names the form storage keeps the sort by.
    static const QStringList &fieldNames();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<AppointmentRow> m_rows;
};

} // namespace desk::agenda
