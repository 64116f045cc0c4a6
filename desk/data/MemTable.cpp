/*
 * Holds the rows of one view in a ColumnStore and serves them as a flat Qt table model. Grids read
 * it only through the proxy, and the selection model sits on that proxy. open() has the source
 * fill a new store under a progress, swaps it in inside a model reset, rebuilds the ID-to-row
 * index and makes the first shown row current; close() empties the store the same way. While a
 * fill runs, calls to open, close and refreshRow are queued in m_deferred and replayed in order
 * afterwards. value() returns stored cells or works out derived ones, and displayText() turns them
 * into Italian-formatted grid text.
 */
#include "desk/data/MemTable.h"

#include "desk/data/MemTableProxy.h"
#include "desk/data/MemTableSource.h"
#include "desk/data/SqlSemantics.h"

#include "desk/common/Progress.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLocale>
#include <QLoggingCategory>

namespace desk::data {

namespace {

Q_LOGGING_CATEGORY(lcFill, "zelk.data.fill", QtWarningMsg)

using Column = MemTableColumn;

// One Italian locale, built on first use and shared by all the formatting below.
const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

QString priorityText(int priority)
{
    static const QStringList names = {QStringLiteral("Non Pubblicare"), QStringLiteral("Minima"),
                                      QStringLiteral("Bassa"),          QStringLiteral("Normale"),
                                      QStringLiteral("Alta"),           QStringLiteral("Massima")};
    // Maps 0 to 5 onto the names in order, so 3 gives "Normale"; a negative number or one above 5
    // gives empty text.
    return priority >= 0 && priority < names.size() ? names[priority] : QString();
}

QString floatText(double value)
{
    // Works on a copy, so the shared locale keeps its grouping for currency. For example, 1234.5
    // gives "1234,5": a decimal comma and no group separator.
    QLocale locale = italian();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime &value)
{
    // A value at exactly 00:00:00 shows as day, month and year only, so a real midnight time loses
    // its clock part. Any other time adds hours, minutes and seconds.
    if (value.time() == QTime(0, 0))
        return value.toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString matchIdLines(const QList<int> &ids)
{
    QString text;
    // Reserves about 8 characters per ID for the digits plus CR LF; longer IDs just grow the
    // string.
    text.reserve(ids.size() * 8);
    for (int id : ids) {
        text += QString::number(id);
        // Every ID is followed by CR LF, the last one too: IDs 12 and 7 give "12\r\n7\r\n", and an
        // empty list gives empty text.
        text += QStringLiteral("\r\n");
    }
    return text;
}

// The description as exported: whole up to 100 characters (blanks around it aside),
// otherwise its first 97 characters and "...". Line breaks stay.
QString shortDescription(const QString &description)
{
    // The trimmed length decides, but the untrimmed text is cut. With 98 characters plus 4
    // trailing blanks, the trimmed size is 98, so the first 100 characters are returned. A
    // 150-character text becomes 97 characters and "...", 100 in all.
    if (SqlSemantics::trimmed(description).size() <= 100)
        return description.left(100);
    return description.left(97) + QStringLiteral("...");
}

} // namespace

// m_rows starts as an empty store with the source's columns, so a closed table reports 0 rows and
// still has its columns.
MemTable::MemTable(MemTableSource &source, ProgressFactory progressFactory, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_progressFactory(std::move(progressFactory)),
      m_rows(source.columns())
{
    // The proxy is built after the base model exists because its constructor connects to this
    // model's signals. It is parented to the table, so it is deleted with it. The selection model
    // works in proxy rows; currentRecord() maps them back.
    m_proxy = new MemTableProxy(*this);
    m_proxy->setParent(this);
    m_selection = new QItemSelectionModel(m_proxy, this);
}

MemTable::~MemTable() = default;

const QList<MemTableColumn> &MemTable::columns() const
{
    return m_source.columns();
}

int MemTable::columnIndex(const QString &name) const
{
    const QList<MemTableColumn> &cols = columns();
    // A case-insensitive linear search where the first match wins.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemTable::open()
{
    // A call that arrives while the progress lets events through is queued, so the store being
    // filled is never replaced under the running fill.
    if (m_state == State::Filling) {
        m_deferred.push_back({Deferred::Kind::Open});
        return;
    }
    // An open table is not filled again even if m_view changed since; showView() closes first to
    // force a new fill.
    if (m_state == State::Open)
        return;
    m_state = State::Filling;
    // The view is copied first, so a setView() during the fill does not change which view is
    // recorded as filled.
    const MemTableView view = m_view;
    ColumnStore rows(columns());
    try {
        const std::unique_ptr<desk::common::Progress> progress = m_progressFactory();
        rows = m_source.fill(view, *progress);
    } catch (...) {
        m_state = State::Closed;
        m_deferred.clear();
        throw;
    }
    // Times the swap, the index rebuild, the model reset with everything reacting to it, and
    // first().
    QElapsedTimer handOver;
    handOver.start();
    beginResetModel();
    m_rows = std::move(rows);
    m_filledView = view;
    rebuildIndex();
    // The state is set before endResetModel(), so code reacting to the reset already sees isOpen()
    // true.
    m_state = State::Open;
    endResetModel();
    // The reset leaves no current index, so the first row the filter shows becomes current, or the
    // selection is cleared when none shows.
    first();
    m_phases = m_source.lastFillPhases();
    // Nanoseconds become milliseconds: 2 500 000 ns adds 2.5.
    m_phases.handOver += double(handOver.nsecsElapsed()) / 1e6;
    qCDebug(lcFill,
            "%s: %d rows; fetch %.1f ms (waited %.1f), decoding %.1f, index %.1f, matching "
            "%.1f, statistics %.1f, hand-over %.1f",
            qPrintable(objectName()), recordCount(), m_phases.fetch, m_phases.readWall,
            m_phases.decoding, m_phases.index, m_phases.matching, m_phases.statistics,
            m_phases.handOver);
    emit opened();
    // Queued calls run only after opened() has been emitted.
    runDeferred();
}

void MemTable::close()
{
    if (m_state == State::Filling) {
        m_deferred.push_back({Deferred::Kind::Close});
        return;
    }
    if (m_state == State::Closed)
        return;
    beginResetModel();
    // A new empty store keeps the columns, and clearing the index makes findRecord() answer -1 for
    // every ID.
    m_rows = ColumnStore(columns());
    m_rowOfId.clear();
    m_state = State::Closed;
    endResetModel();
    emit closed();
}

void MemTable::runDeferred()
{
    // The queue is emptied before replay. An open() replayed here fills again; calls arriving
    // during that fill go into the fresh queue, and that open() replays them before this loop
    // continues.
    const std::vector<Deferred> deferred = std::exchange(m_deferred, {});
    for (const Deferred &d : deferred) {
        switch (d.kind) {
        case Deferred::Kind::Open:
            open();
            break;
        case Deferred::Kind::Close:
            close();
            break;
        case Deferred::Kind::Refresh:
            refreshRow(d.id);
            break;
        }
    }
}

void MemTable::showView(const MemTableView &view)
{
    // During a fill, close() and open() are queued, while setView() and clearFilter() act at once.
    // Once the fill ends, the table closes and then fills the new view.
    close();
    setView(view);
    clearFilter();
    open();
}

bool MemTable::resetToFullList()
{
    // Returns without closing, so a table already on the full list keeps its rows; the caller does
    // the opening.
    if (m_view.isFullList())
        return false;
    close();
    setView(MemTableView::fullList());
    return true;
}

void MemTable::refreshRow(int id)
{
    if (m_state == State::Filling) {
        m_deferred.push_back({Deferred::Kind::Refresh, id});
        return;
    }
    if (m_state != State::Open) {
        // On a table that is not open, the source is told through recordSaved() and no row is
        // computed.
        m_source.recordSaved(id);
        return;
    }
    std::optional<ColumnStore> row = m_source.fillRow(id);
    // No row for the ID leaves the table and its current row unchanged.
    if (!row || row->rowCount() == 0)
        return;
    // Looked up among all rows, so a row the filter hides is replaced, not added twice.
    const int at = findRecord(id);
    // A nonzero matchesOf() marks a match view: membership is then decided by the source's match
    // test on the fresh row, otherwise by whether the filled view holds the ID.
    const int matchedRecord = m_filledView.matchesOf();
    const bool belongs = matchedRecord != 0 ? m_source.isMatchOf(id, *row, matchedRecord)
                                            : m_filledView.contains(id);
    if (!belongs) {
        // A record saved elsewhere joins a view of IDs only when it is one of its records; a
        // record that no longer matches the record of a match view leaves it.
        if (at >= 0 && matchedRecord != 0) {
            removeRecord(id);
            m_filledView = m_filledView.without(id);
        }
        return;
    }
    if (at >= 0) {
        // Row 0 of the fresh store overwrites the held row. dataChanged spans every column, so the
        // proxy drops its ranks and refilters and resorts that row.
        m_rows.replaceRow(at, *row, 0);
        emit dataChanged(index(at, 0), index(at, columnCount() - 1));
    } else {
        const int n = recordCount();
        // With 40 rows held, the record becomes row 40. No other row moves, so one index entry is
        // added instead of a rebuild.
        beginInsertRows(QModelIndex(), n, n);
        m_rows.appendFrom(*row, 0);
        m_rowOfId.insert(id, n);
        // Adding the ID to the filled view makes a later refresh of this record count it as
        // belonging.
        m_filledView = m_filledView.with(id);
        endInsertRows();
    }
    // The record becomes current only if the filter shows it; otherwise the current row stays.
    locate(id);
}

bool MemTable::removeRecord(int id)
{
    const int at = findRecord(id);
    if (at < 0)
        return false;
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.removeRow(at);
    // Removing a row shifts every later row up by one, so the whole index is rebuilt: removing row
    // 3 of 10 moves the IDs of rows 4 to 9 onto rows 3 to 8.
    rebuildIndex();
    endRemoveRows();
    // If the removed row was current, no current index remains and the first shown row takes its
    // place.
    keepCurrentVisible();
    return true;
}

void MemTable::rebuildIndex()
{
    m_rowOfId.clear();
    m_rowOfId.reserve(m_rows.rowCount());
    for (int i = 0; i < m_rows.rowCount(); ++i)
        m_rowOfId.insert(recordId(i), i);
}

int MemTable::findRecord(int id) const
{
    return m_rowOfId.value(id, -1);
}

int MemTable::recordId(int row) const
{
    // Column 0 holds the record ID, which the index and every lookup by ID read.
    return m_rows.intAt(row, 0);
}

QVariant MemTable::value(int row, int column) const
{
    const MemTableColumn &c = columns()[column];
    switch (c.derivation) {
    case Column::Derivation::Stored:
        return m_rows.value(row, column);
    case Column::Derivation::MatchIdLines:
        // The match list is turned into text on each call; it is never stored.
        return matchIdLines(m_rows.matches(row));
    case Column::Derivation::ShortDescription:
        // The text comes from the column named by sourceColumn, not from this column.
        return shortDescription(m_rows.textAt(row, c.sourceColumn));
    }
    return {};
}

QVariant MemTable::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : value(row, c);
}

QString MemTable::displayText(int row, int column) const
{
    const QVariant v = value(row, column);
    // A null cell gives empty text before any formatting, so a null amount shows nothing rather
    // than "€ 0,00".
    if (!v.isValid() || v.isNull())
        return {};
    const MemTableColumn &c = columns()[column];
    switch (c.display) {
    case Column::Display::Currency:
        // Uses the Italian grouping and two decimals: 150000 shows as "€ 150.000,00".
        return QStringLiteral("€ ") + italian().toString(v.toDouble(), 'f', 2);
    case Column::Display::Priority:
        // Only the display text is a name; EditRole still returns the number through value().
        return priorityText(v.toInt());
    case Column::Display::Plain:
        break;
    }
    switch (c.type) {
    case Column::Type::Integer:
        // Goes through toLongLong, so values beyond the int range print whole.
        return QString::number(v.toLongLong());
    case Column::Type::Float:
        return floatText(v.toDouble());
    case Column::Type::DateTime:
        return dateTimeText(v.toDateTime());
    case Column::Type::Text:
    case Column::Type::Memo:
        return v.toString();
    }
    return v.toString();
}

const QList<int> &MemTable::matchIds(int row) const
{
    return m_rows.matches(row);
}

void MemTable::setFilter(const RowFilter &filter)
{
    m_proxy->setRowFilter(filter);
    // A filter that hides the current row leaves no current index, so the first shown row becomes
    // current.
    keepCurrentVisible();
}

const RowFilter &MemTable::filter() const
{
    return m_proxy->rowFilter();
}

bool MemTable::sortBy(const QString &column, Qt::SortOrder order)
{
    const int c = columnIndex(column);
    // Refused before the proxy is touched, so the sort already in force stays.
    if (c < 0 || columns()[c].type == Column::Type::Memo)
        return false;
    m_proxy->sort(c, order);
    return true;
}

void MemTable::removeSort()
{
    // Column -1 returns the proxy to the table's own order, which is the fill order.
    m_proxy->sort(-1);
}

int MemTable::visibleCount() const
{
    return m_proxy->rowCount();
}

QList<int> MemTable::visibleIds() const
{
    QList<int> ids;
    const int n = m_proxy->rowCount();
    ids.reserve(n);
    for (int i = 0; i < n; ++i)
        ids.append(recordId(m_proxy->mapToSource(m_proxy->index(i, 0)).row()));
    return ids;
}

int MemTable::currentRecord() const
{
    const QModelIndex current = m_selection->currentIndex();
    if (!current.isValid())
        return -1;
    return m_proxy->mapToSource(current).row();
}

int MemTable::currentId() const
{
    const int row = currentRecord();
    return row < 0 ? 0 : recordId(row);
}

bool MemTable::locate(int id)
{
    const int row = findRecord(id);
    if (row < 0)
        return false;
    // The mapping is invalid when the filter hides the row.
    const QModelIndex shown = m_proxy->mapFromSource(index(row, 0));
    if (!shown.isValid())
        return false;
    // Selects the whole row and drops any earlier selection.
    m_selection->setCurrentIndex(shown,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void MemTable::first()
{
    if (m_proxy->rowCount() == 0) {
        m_selection->clear();
        return;
    }
    m_selection->setCurrentIndex(m_proxy->index(0, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MemTable::keepCurrentVisible()
{
    if (!m_selection->currentIndex().isValid())
        first();
}

int MemTable::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : recordCount();
}

int MemTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant MemTable::data(const QModelIndex &index, int role) const
{
    // Rows past the store give an invalid variant; the column is not checked here.
    if (!index.isValid() || index.row() >= recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    default:
        return {};
    }
}

QVariant MemTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    return columns()[section].caption();
}

} // namespace desk::data
