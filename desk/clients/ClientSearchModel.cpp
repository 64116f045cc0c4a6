/*
 * Serves the client search grid from a cursor read in batches. reload opens a read-only
 * transaction and a query built by ClientSearchQuery and reads the first batch inside a model
 * reset; fetchMore, fetchAll and rowOfClient then append batches announced with beginInsertRows.
 * The open cursor (m_query with m_transaction) is the shared state: while it is set, canFetchMore
 * reports more rows, and closeCursor drops it when next() runs out, after an error, on clear and
 * in the destructor. Each row is a QVariantList in the order of ClientSearchQuery::columns(), with
 * ID_CLIENTE at index 0.
 */
#include "desk/clients/ClientSearchModel.h"

#include "desk/common/ExceptionBoundary.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <limits>

namespace desk::clients {

namespace {

// Column names without a title here, such as ID_CLIENTE or TEL_X_SMS, are shown as the name
// itself.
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

ClientSearchModel::~ClientSearchModel()
{
    closeCursor();
}

void ClientSearchModel::closeCursor() noexcept
{
    // The query is dropped first so its cursor is gone before its transaction is committed; an
    // inactive transaction is not committed again.
    try {
        m_query.reset();
        if (m_transaction && m_transaction->isActive())
            m_transaction->commit();
    } catch (...) {
        // A read-only transaction has nothing to keep; it rolls back when freed.
    }
    // Outside the try, so the transaction is freed whether or not commit threw, leaving both
    // pointers null.
    m_transaction.reset();
}

void ClientSearchModel::reload(platform::db::Database &database, const ClientFilterValues &values,
                               const QString &sortField, searches::SortState state)
{
    // The reset is opened before the old rows go, so views never see rows vanish unannounced.
    beginResetModel();
    closeCursor();
    m_rows.clear();
    try {
        m_transaction = std::make_unique<platform::db::Transaction>(
            database, platform::db::TransactionMode::ReadOnly);
        m_query = std::make_unique<platform::db::Query>(
            *m_transaction, ClientSearchQuery::sql(values, sortField, state));
        ClientSearchQuery::bind(*m_query, values);
        m_query->execute();
        // No insert announcement inside a reset: views rebuild every row at endResetModel.
        fetch(kBatch, false);
    } catch (...) {
        // The reset is still closed before the rethrow, so a failed reload leaves an empty,
        // consistent model.
        closeCursor();
        m_rows.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void ClientSearchModel::fetch(int count, bool announce)
{
    std::vector<QVariantList> batch;
    const int columns = int(ClientSearchQuery::columns().size());
    // Stops when the batch is full or when m_query becomes null at the end of the rows. With 250
    // rows and kBatch 100: reload reads 100, two fetchMore calls read 100 and then 50, and the
    // failed 251st next() closes the cursor, so canFetchMore turns false.
    while (m_query && int(batch.size()) < count) {
        if (!m_query->next()) {
            closeCursor();
            break;
        }
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(m_query->value(c));
        batch.push_back(std::move(row));
    }
    // beginInsertRows with last below first would be invalid, so an empty batch announces nothing.
    if (batch.empty())
        return;
    // Rows are gathered before any is added, so a throw from next() midway leaves m_rows and the
    // views untouched.
    const int first = int(m_rows.size());
    if (announce)
        beginInsertRows(QModelIndex(), first, first + int(batch.size()) - 1);
    for (QVariantList &row : batch)
        m_rows.push_back(std::move(row));
    if (announce)
        endInsertRows();
}

bool ClientSearchModel::canFetchMore(const QModelIndex &parent) const
{
    // Any open cursor reports more rows, even one that turns out to have none left; only the top
    // level has rows.
    return !parent.isValid() && m_query != nullptr;
}

void ClientSearchModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Called by the view while it lays out or scrolls: an error ends the list here.
    if (!common::runGuarded([this] { fetch(kBatch, true); }))
        closeCursor();
}

void ClientSearchModel::fetchAll()
{
    // With the largest int as the count, the loop ends only when the rows run out or a read
    // throws.
    fetch(std::numeric_limits<int>::max(), true);
}

void ClientSearchModel::clear()
{
    beginResetModel();
    closeCursor();
    m_rows.clear();
    endResetModel();
}

int ClientSearchModel::columnOf(const QString &field) const
{
    return int(ClientSearchQuery::columns().indexOf(field));
}

int ClientSearchModel::rowOfClient(int clientId)
{
    // Scans the rows held, fetching another batch on reaching the end: with 100 rows held and the
    // client in row 150, the second batch is fetched and 150 returned.
    for (size_t r = 0;; ++r) {
        if (r == m_rows.size()) {
            if (!m_query)
                return -1;
            fetch(kBatch, true);
            // The batch added nothing, so the rows ran out without the client.
            if (r == m_rows.size())
                return -1;
        }
        // Column 0 is ID_CLIENTE in columns().
        if (m_rows[r].value(0).toInt() == clientId)
            return int(r);
    }
}

int ClientSearchModel::clientId(int row) const
{
    // 0 for a row outside the list.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].value(0).toInt() : 0;
}

QVariant ClientSearchModel::value(int row, const QString &field) const
{
    const int c = columnOf(field);
    // An unknown field gives columnOf -1 and an empty QVariant.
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
    // A valid index never has a negative row, so only the upper bound is checked.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const QVariant &v = m_rows[size_t(index.row())].value(index.column());
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return v.isNull() ? QString() : v.toString();
    // Only cells whose value is an int are right-aligned; the rest keep the view's default
    // alignment.
    if (role == Qt::TextAlignmentRole && v.typeId() == QMetaType::Int)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ClientSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows have no titles of their own.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A section outside columns() gives an empty name, which title returns unchanged.
    return title(ClientSearchQuery::columns().value(section));
}

} // namespace desk::clients
