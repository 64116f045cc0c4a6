/*
 * Holds the clients a SimilarClientFilter lets through as a vector of rows and serves them to a
 * view through kColumns, whose order the case numbers in cellText must follow. reload reads every
 * client through ClientStore on the caller's transaction, keeps the matches in the order
 * forEachClient gives them, and swaps them in with a model reset. setRows does the same swap for
 * rows built elsewhere. Owner rows are exposed through OwnerRole and a foreground colour, and the
 * client ID through Qt::UserRole on every cell.
 */
#include "desk/clients/SimilarClientsModel.h"

#include "desk/clients/ClientStore.h"
#include "desk/clients/SimilarClientFilter.h"

#include <QColor>

namespace desk::clients {

namespace {

// `field` is the database column, listed by fieldNames(); `title` is the header text.
struct Column {
    const char *field;
    const char *title;
};

// Titles as the grid has always shown them.
constexpr Column kColumns[] = {
    {"ID_CLIENTE", "ID_CLIENTE"},
    {"DESCR", "Cognome e Nome o Ragione Sociale"},
    {"TELEFONO1", "Telefono 1"},
    {"TELEFONO2", "Telefono 2"},
    {"TELEFONO3", "Telefono 3"},
    {"FAX", "Fax"},
    {"EMAIL", "EMail"},
    {"INDIRIZZO", "Indirizzo"},
    {"CAP", "CAP"},
    {"CITTA", "Città"},
    {"PROV", "Prov."},
    {"PARTITA_IVA", "Partita IVA"},
    {"CODICE_FISCALE", "Cod. Fiscale"},
    {"REFERENTE", "Referente"},
    {"SITO_WEB", "Stiro Web"},
    {"PROPRIETARIO", "Proprietario"},
    {"NOTE", "Note"},
};
// 17 columns, so kNoteColumn is 16; this holds only while NOTE stays the last entry of kColumns.
constexpr int kColumnCount = int(std::size(kColumns));
constexpr int kNoteColumn = kColumnCount - 1;

} // namespace

const QStringList &SimilarClientsModel::fieldNames()
{
    // Built once, on the first call, from kColumns, so the names keep the column order.
    static const QStringList names = [] {
        QStringList list;
        for (const Column &c : kColumns)
            list << QString::fromLatin1(c.field);
        return list;
    }();
    return names;
}

QColor SimilarClientsModel::ownerColour()
{
    return QColor(18, 138, 255);
}

QColor SimilarClientsModel::selectedOwnerColour()
{
    return QColor(0, 255, 255);
}

void SimilarClientsModel::reload(platform::db::Transaction &transaction,
                                 const SimilarClientFilter &filter)
{
    std::vector<Row> rows;
    // The filter is applied in memory to every client read, one at a time.
    ClientStore(transaction).forEachClient([&](int id, const ClientRecord &client) {
        if (filter.matches(client))
            rows.push_back({id, client});
    });
    setRows(std::move(rows));
}

void SimilarClientsModel::setRows(std::vector<Row> rows)
{
    // A full reset rather than row inserts: attached views drop their selection and any index they
    // held.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SimilarClientsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SimilarClientsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QString SimilarClientsModel::cellText(const Row &row, int column) const
{
    const ClientRecord &c = row.client;
    // The case numbers are positions in kColumns; adding or moving a column there means
    // renumbering here.
    switch (column) {
    case 0:
        return QString::number(row.clientId);
    case 1:
        return c.descr;
    case 2:
        return c.telefono1;
    case 3:
        return c.telefono2;
    case 4:
        return c.telefono3;
    case 5:
        return c.fax;
    case 6:
        return c.email;
    case 7:
        return c.indirizzo;
    case 8:
        return c.cap;
    case 9:
        return c.citta;
    case 10:
        return c.prov;
    case 11:
        return c.partitaIva;
    case 12:
        return c.codiceFiscale;
    case 13:
        return c.referente;
    case 14:
        return c.sitoWeb;
    case 15:
        // The flag is shown as "S" or "N".
        return c.proprietario ? QStringLiteral("S") : QStringLiteral("N");
    case 16:
        return c.note;
    default:
        return {};
    }
}

QVariant SimilarClientsModel::data(const QModelIndex &index, int role) const
{
    // An index beyond the rows gives an empty value instead of an out-of-range access.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows.at(std::size_t(index.row()));
    // The note column is left out of owner colouring, and OwnerRole reports false for it.
    const bool ownerCell = row.client.proprietario && index.column() != kNoteColumn;
    switch (role) {
    case Qt::DisplayRole: {
        // The display copy of the notes drops "\r" and turns "\n" into a space, so "a\r\nb" shows
        // as "a b"; the tooltip keeps the raw text with its breaks.
        QString text = cellText(row, index.column());
        // One line per cell: the notes may hold several.
        if (index.column() == kNoteColumn)
            text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    case Qt::ToolTipRole:
        return cellText(row, index.column());
    case Qt::ForegroundRole:
        if (ownerCell)
            return ownerColour();
        return {};
    case OwnerRole:
        return ownerCell;
    // The ID is given for any column, so a view can find the client from whichever cell was
    // clicked.
    case Qt::UserRole:
        return row.clientId;
    default:
        return {};
    }
}

QVariant SimilarClientsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row headers are the grid's narrow row indicator, without numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    // Other roles, orientations and out-of-range sections get the base class's answer.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Read as UTF-8 because titles such as "Città" are not plain ASCII.
    return QString::fromUtf8(kColumns[section].title);
}

} // namespace desk::clients
