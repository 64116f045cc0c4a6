#include "desk/clients/ClientSearchModel.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::clients {

namespace {

QString title(const QString &field)
{
    static const QHash<QString, QString> titles = {{"DESCR", "Cognome e Nome o Ragione Sociale"},
                                                   {"TELEFONO1", "Telefono 1"},
                                                   {"TELEFONO2", "Telefono 2"},
                                                   {"TELEFONO3", "Telefono 3"},
                                                   {"FAX", "Fax"},
                                                   {"EMAIL", "EMail"},
                                                   {"INDIRIZZO", "Indirizzo"},
                                                   {"CITTA", QString::fromUtf8("Città")},
                                                   {"PROV", "Prov."},
                                                   {"PARTITA_IVA", "Partita IVA"},
                                                   {"CODICE_FISCALE", "Codice Fiscale"},
                                                   {"REFERENTE", "Referente"},
                                                   {"SITO_WEB", "Sito Web"},
                                                   {"PROPRIETARIO", "Proprietario"},
                                                   {"NOTE", "Note"}};
    return titles.value(field, field);
}

} // namespace

ClientSearchModel::ClientSearchModel(QObject *parent) : QAbstractTableModel(parent) {}

void ClientSearchModel::reload(platform::db::Database &database, const ClientFilterValues &values,
                               const QString &sortField, searches::SortState state)
{
    beginResetModel();
    m_rows.clear();
    try {
        platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(transaction, ClientSearchQuery::sql(values, sortField, state));
        ClientSearchQuery::bind(q, values);
        q.execute();
        const int count = int(ClientSearchQuery::columns().size());
        while (q.next()) {
            QVariantList row;
            row.reserve(count);
            for (int c = 0; c < count; ++c)
                row.append(q.value(c));
            m_rows.push_back(std::move(row));
        }
        transaction.commit();
    } catch (...) {
        m_rows.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void ClientSearchModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int ClientSearchModel::columnOf(const QString &field) const
{
    return int(ClientSearchQuery::columns().indexOf(field));
}

int ClientSearchModel::rowOfClient(int clientId) const
{
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].value(0).toInt() == clientId)
            return int(r);
    return -1;
}

int ClientSearchModel::clientId(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].value(0).toInt() : 0;
}

QVariant ClientSearchModel::value(int row, const QString &field) const
{
    const int c = columnOf(field);
    if (row < 0 || row >= int(m_rows.size()) || c < 0)
        return {};
    return m_rows[size_t(row)].value(c);
}

int ClientSearchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClientSearchModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ClientSearchQuery::columns().size());
}

QVariant ClientSearchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const QVariant &v = m_rows[size_t(index.row())].value(index.column());
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return v.isNull() ? QString() : v.toString();
    if (role == Qt::TextAlignmentRole && v.typeId() == QMetaType::Int)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ClientSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows have no titles of their own.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return title(ClientSearchQuery::columns().value(section));
}

} // namespace desk::clients
