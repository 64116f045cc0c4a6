/*
 * Holds the appointment list's rows and shows them to a table view as six columns. For display,
 * data() formats each column through AppointmentText. For SortRole it returns the start or end
 * QDateTime for the time columns and the upper-cased display text for the others, so times sort in
 * time order and text sorts without regard to case. setRows replaces the whole list inside a model
 * reset, so views reread every row.
 */
#include "desk/agenda/AppointmentListModel.h"

#include "desk/agenda/AppointmentText.h"

namespace desk::agenda {

void AppointmentListModel::setRows(QList<AppointmentRow> rows)
{
    // A reset rather than row inserts, because the list is replaced as a whole; views must not
    // keep indexes across this call.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const QStringList &AppointmentListModel::fieldNames()
{
    // Same order as the Column enum, so a column number picks its field name.
    static const QStringList names{QStringLiteral("DT_INIZIO"),
                                   QStringLiteral("INIZIO"),
                                   QStringLiteral("FINE"),
                                   QStringLiteral("DESCRIZIONE"),
                                   QStringLiteral("CLIENTE_ANNUNCIO"),
                                   QStringLiteral("CLIENTE_RICHIESTA")};
    return names;
}

int AppointmentListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AppointmentListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AppointmentListModel::data(const QModelIndex &index, int role) const
{
    // Returns an invalid QVariant for a row past the end instead of calling at() with it.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AppointmentRow &r = m_rows.at(index.row());
    if (role == SortRole) {
        switch (index.column()) {
        case DateColumn:
        // The date and start columns both sort by the full start moment, so rows of the same day
        // fall in time order.
        case StartColumn:
            return r.start;
        case EndColumn:
            return r.end;
        default:
            // Recurses with DisplayRole, e.g. a description "villa" sorts as "VILLA". The client
            // columns sort by the whole text clientText builds.
            return data(index, Qt::DisplayRole).toString().toUpper();
        }
    }
    // Only the display and sort roles carry values; every other role gets an invalid QVariant.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case DateColumn:
        return AppointmentText::date(r.start);
    case StartColumn:
        return AppointmentText::shortTime(r.start);
    case EndColumn:
        return AppointmentText::shortTime(r.end);
    case DescriptionColumn:
        return r.description;
    case ListingClientColumn:
        return AppointmentText::clientText(r.listingClient, r.listingClientPhone1,
                                           r.listingClientPhone2, r.listingClientPhone3,
                                           r.listingClientEmail);
    case RequestClientColumn:
        return AppointmentText::clientText(r.requestClient, r.requestClientPhone1,
                                           r.requestClientPhone2, r.requestClientPhone3,
                                           r.requestClientEmail);
    default:
        return {};
    }
}

QVariant AppointmentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row headers are the grid's narrow row indicator, without numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    // Every other role and the horizontal non-display roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles{QStringLiteral("Data"),
                                    QStringLiteral("Inizio App.to"),
                                    QStringLiteral("Fine App.to"),
                                    QStringLiteral("Descrizione"),
                                    QStringLiteral("Cliente Annuncio"),
                                    QStringLiteral("Cliente Richiesta")};
    // value() gives an empty string for a section outside the six titles.
    return titles.value(section);
}

} // namespace desk::agenda
