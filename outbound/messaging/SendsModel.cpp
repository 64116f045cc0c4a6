/*
 * Shows a list of SendRow as a table whose columns come from SendsQuery::columns, formatting each
 * cell from the row's fields by column name.
 */
#include "outbound/messaging/SendsModel.h"

#include <QLocale>

#include <utility>

namespace outbound::messaging {

SendsModel::SendsModel(SendsQuery::Of of, QObject *parent)
    : QAbstractTableModel(parent), m_columns(SendsQuery::columns(of))
{
}

void SendsModel::setRows(QList<SendRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SendsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SendsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SendsModel::data(const QModelIndex &index, int role) const
{
    // Only the display and tooltip roles carry text. For every column but the body, the tooltip
    // equals the displayed text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const SendRow &row = m_rows.at(index.row());
    const QString &column = m_columns.at(index.column());
    // Dates and prices use a fixed Italian locale; prices appear in Italian currency form with the
    // € symbol.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    if (column == QLatin1String("DATA_ORA"))
        return italian.toString(row.sentAt, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (column == QLatin1String("TIPO"))
        return SendsQuery::typeText(row.type);
    if (column == QLatin1String("CLIENTE") || column == QLatin1String("RIFERIMENTO"))
        return row.other;
    if (column == QLatin1String("EMAIL"))
        return row.recipient;
    if (column == QLatin1String("PREZZO"))
        return italian.toCurrencyString(row.price, QStringLiteral("€"));
    if (column == QLatin1String("OGGETTO"))
        return row.subject;
    if (column == QLatin1String("CORPO")) {
        if (role == Qt::ToolTipRole)
            return row.body;
        // In the grid the body's CR LF line ends become spaces to keep it on one line, while the
        // tooltip shows the text as stored.
        return QString(row.body).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    return {};
}

QVariant SendsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles come from SendsQuery::title, which falls back to the column name itself.
    return SendsQuery::title(m_columns.value(section));
}

} // namespace outbound::messaging
