/*
 * Filters and sorts a MemTable for every grid. setRowFilter() resolves each clause's column once
 * and prepares a probe, the value made ready for that column, so filterAcceptsRow() only compares.
 * Stored columns are read straight from the ColumnStore, derived ones through MemTable::value().
 * Sorting uses ranks: the first lessThan() after a change stable-sorts all table rows once for the
 * column and gives each row its position, and later comparisons only look that position up. The
 * rank cache is dropped on every table signal that can add, remove or change rows.
 */
#include "desk/data/MemTableProxy.h"

#include "desk/data/MemTable.h"

#include <QDateTime>

#include <algorithm>

#include <stdexcept>

namespace desk::data {

namespace {

using Type = MemTableColumn::Type;
using Op = RowFilter::Op;

bool isNull(const QVariant &v)
{
    // Invalid and null variants both count as null.
    return !v.isValid() || v.isNull();
}

QDateTime asDateTime(const QVariant &v)
{
    // A date is promoted to the start of its day, so a date equals a datetime at 00:00 of that
    // day.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// -1, 0, 1 for two non-null values of a column of the given type.
template <class T> int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareValues(Type type, const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs)
{
    switch (type) {
    case Type::Integer:
        return order(a.toLongLong(), b.toLongLong());
    case Type::Float:
        return order(a.toDouble(), b.toDouble());
    case Type::DateTime:
        return order(asDateTime(a), asDateTime(b));
    case Type::Text:
    case Type::Memo: {
        // QString::compare may return any magnitude, so the sign is folded to -1, 0 or 1.
        const int c = QString::compare(a.toString(), b.toString(), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

// Whether the ", " list of names holds `name` itself or one of its zones (a name that starts
// with `zone`, the name and " (ZONA").
bool listsName(QStringView list, const QString &name, const QString &zone)
{
    // With the list "Centro, Nord (ZONA 2)", the name "Nord" matches through its zone prefix.
    // "Nordest" would not match "Nord", being neither equal nor a zone.
    for (const QStringView item : list.split(QStringLiteral(", "))) {
        if (item == name || item.startsWith(zone))
            return true;
    }
    return false;
}

bool isStored(const MemTableColumn &column)
{
    return column.derivation == MemTableColumn::Derivation::Stored;
}

} // namespace

MemTableProxy::MemTableProxy(MemTable &table) : m_table(table)
{
    // Any change of the table's rows or values makes the ranks stale. Connected before the
    // proxy's own handlers (setSourceModel), so the ranks are gone before it sorts again.
    const auto forget = [this] { forgetRanks(); };
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(&table, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(&table, &QAbstractItemModel::dataChanged, this, forget);
    setSourceModel(&table);
    // With dynamic sorting and filtering, rows the table inserts or changes are refiltered and
    // resorted by the proxy itself, which refreshRow() relies on.
    setDynamicSortFilter(true);
}

void MemTableProxy::setRowFilter(const RowFilter &filter)
{
    // Everything is built in locals first, so a clause that throws leaves the previous filter in
    // force.
    QList<int> columns;
    QList<QVariant> probes;
    for (const RowFilter::Clause &clause : filter.clauses()) {
        const int c = m_table.columnIndex(clause.column);
        if (c < 0)
            throw std::invalid_argument("filter on a column the table lacks: " +
                                        clause.column.toStdString());
        columns.append(c);
        // Only stored columns with ordering or equality operators get a probe in the store's own
        // form; the text operators keep text.
        const bool typed = isStored(m_table.columns()[c]) && clause.op != Op::Contains &&
                           clause.op != Op::ListsName && clause.op != Op::EqualIgnoringCase;
        if (clause.op == Op::ListsName) {
            const QString name = clause.value.toString();
            // For "Nord" the probe is the two-item list "Nord" and "Nord (ZONA".
            probes.append(QStringList{name, name + QStringLiteral(" (ZONA")});
        } else {
            probes.append(typed && !isNull(clause.value) ? m_table.store().probe(c, clause.value)
                                                         : QVariant(clause.value.toString()));
        }
    }
    m_filter = filter;
    m_filterColumns = columns;
    m_probes = probes;
    // The whole mapping at once: an incremental update moves rows one by one, which costs
    // the square of the rows for a filter that leaves scattered ones.
    invalidate();
}

bool MemTableProxy::accepts(int row, const RowFilter::Clause &clause, int column,
                            const QVariant &probe) const
{
    // A clause with a null value matches no row, whatever its operator.
    if (isNull(clause.value))
        return false;
    const MemTableColumn &col = m_table.columns()[column];
    if (clause.op == Op::ListsName) {
        const QStringList nameAndZone = probe.toStringList();
        if (isStored(col)) {
            const ColumnStore &store = m_table.store();
            return !store.isNull(row, column) &&
                   listsName(store.textView(row, column), nameAndZone[0], nameAndZone[1]);
        }
        const QVariant v = m_table.value(row, column);
        return !isNull(v) && listsName(v.toString(), nameAndZone[0], nameAndZone[1]);
    }
    if (clause.op == Op::EqualIgnoringCase) {
        const QString text = probe.toString();
        // Stored text and memo cells are compared through the store's text view. Other columns go
        // through the variant text from value().
        if (isStored(col) && (col.type == Type::Text || col.type == Type::Memo)) {
            const ColumnStore &store = m_table.store();
            return !store.isNull(row, column) &&
                   store.textView(row, column).compare(text, Qt::CaseInsensitive) == 0;
        }
        const QVariant v = m_table.value(row, column);
        return !isNull(v) && v.toString().compare(text, Qt::CaseInsensitive) == 0;
    }
    if (isStored(col)) {
        const ColumnStore &store = m_table.store();
        if (store.isNull(row, column))
            return false;
        if (clause.op == Op::Contains)
            return store.contains(row, column, probe);
        // The sign tells where the cell stands against the probe: Greater keeps cells above it.
        return holds(clause.op, store.compareWith(row, column, probe));
    }
    const QVariant v = m_table.value(row, column);
    if (isNull(v))
        return false;
    if (clause.op == Op::Contains)
        return v.toString().contains(clause.value.toString(), Qt::CaseSensitive);
    // Derived columns compare against the raw clause value, by the column's type and with case.
    return holds(clause.op, compareValues(col.type, v, clause.value, Qt::CaseSensitive));
}

bool MemTableProxy::holds(RowFilter::Op op, int c)
{
    switch (op) {
    case Op::Equal:
        return c == 0;
    case Op::Greater:
        return c > 0;
    case Op::GreaterOrEqual:
        return c >= 0;
    case Op::LessOrEqual:
        return c <= 0;
    case Op::Contains:
    case Op::ListsName:
    case Op::EqualIgnoringCase:
        break;
    }
    // The text operators are never decided by a comparison, so they give false here.
    return false;
}

bool MemTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const QList<RowFilter::Clause> &clauses = m_filter.clauses();
    // Clauses are ANDed and the first failure stops the check; no clauses keeps every row. Columns
    // and probes are read by the clause's position.
    for (int i = 0; i < clauses.size(); ++i)
        if (!accepts(sourceRow, clauses[i], m_filterColumns[i], m_probes[i]))
            return false;
    return true;
}

int MemTableProxy::compareRows(int column, int a, int b) const
{
    if (isStored(m_table.columns()[column]))
        return m_table.store().compareRows(column, a, b, Qt::CaseInsensitive);
    const QVariant va = m_table.value(a, column);
    const QVariant vb = m_table.value(b, column);
    if (isNull(va) || isNull(vb))
        return isNull(va) == isNull(vb) ? 0 : (isNull(va) ? -1 : 1); // nulls first
    return compareValues(m_table.columns()[column].type, va, vb, Qt::CaseInsensitive);
}

const std::vector<int> &MemTableProxy::ranks(int column) const
{
    const int rows = m_table.rowCount();
    // The cache is reused only for the same column and the same row count; forgetRanks() sets the
    // column to -1 to force a new pass.
    if (m_rankColumn == column && int(m_ranks.size()) == rows)
        return m_ranks;
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        order[size_t(i)] = i;
    // A stable sort keeps the fill order among rows that compare equal.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compareRows(column, a, b) < 0; });
    m_ranks.assign(size_t(rows), 0);
    for (size_t i = 1; i < order.size(); ++i) {
        const bool same = compareRows(column, order[i - 1], order[i]) == 0;
        // For values B, A, A in rows 0, 1, 2, the order is 1, 2, 0. Row 2 shares row 1's rank 0,
        // and row 0 gets rank 2.
        m_ranks[size_t(order[i])] = same ? m_ranks[size_t(order[i - 1])] : int(i);
    }
    m_rankColumn = column;
    return m_ranks;
}

bool MemTableProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const std::vector<int> &rank = ranks(left.column());
    // Equal ranks give false both ways, so equal rows are never reordered by their ranks.
    return rank[size_t(left.row())] < rank[size_t(right.row())];
}

} // namespace desk::data
