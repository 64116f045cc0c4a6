#include "desk/data/MemTableProxy.h"

#include "desk/data/MemTable.h"

#include <QDateTime>

#include <stdexcept>

namespace desk::data {

namespace {

using Type = MemTableColumn::Type;
using Op = RowFilter::Op;

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QDateTime asDateTime(const QVariant &v)
{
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
        const int c = QString::compare(a.toString(), b.toString(), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

} // namespace

MemTableProxy::MemTableProxy(MemTable &table) : m_table(table)
{
    setSourceModel(&table);
    setDynamicSortFilter(true);
}

void MemTableProxy::setRowFilter(const RowFilter &filter)
{
    QList<int> columns;
    for (const RowFilter::Clause &clause : filter.clauses()) {
        const int c = m_table.columnIndex(clause.column);
        if (c < 0)
            throw std::invalid_argument("filter on a column the table lacks: " +
                                        clause.column.toStdString());
        columns.append(c);
    }
    m_filter = filter;
    m_filterColumns = columns;
    invalidateFilter();
}

bool MemTableProxy::accepts(int row, const RowFilter::Clause &clause, int column) const
{
    const QVariant v = m_table.value(row, column);
    if (isNull(v) || isNull(clause.value))
        return false;
    const Type type = m_table.columns()[column].type;
    if (clause.op == Op::Contains)
        return v.toString().contains(clause.value.toString(), Qt::CaseSensitive);
    const int c = compareValues(type, v, clause.value, Qt::CaseSensitive);
    switch (clause.op) {
    case Op::Equal:
        return c == 0;
    case Op::Greater:
        return c > 0;
    case Op::GreaterOrEqual:
        return c >= 0;
    case Op::LessOrEqual:
        return c <= 0;
    case Op::Contains:
        break;
    }
    return false;
}

bool MemTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const QList<RowFilter::Clause> &clauses = m_filter.clauses();
    for (int i = 0; i < clauses.size(); ++i)
        if (!accepts(sourceRow, clauses[i], m_filterColumns[i]))
            return false;
    return true;
}

bool MemTableProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    const QVariant a = m_table.value(left.row(), column);
    const QVariant b = m_table.value(right.row(), column);
    if (isNull(a) || isNull(b))
        return isNull(a) && !isNull(b); // nulls first
    return compareValues(m_table.columns()[column].type, a, b, Qt::CaseInsensitive) < 0;
}

} // namespace desk::data
