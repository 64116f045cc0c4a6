#pragma once

#include "desk/data/DayTime.h"
#include "desk/data/MemTableColumn.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>
#include <vector>

namespace desk::data {

// The rows of one in-memory table, a typed vector per stored column (no variant per cell):
// integers, doubles, date-times as day and millisecond, texts packed one after the other in
// one buffer per column or, for a column whose values repeat (MemTableColumn::repeats), as
// codes into the column's own list of distinct texts. Each row also holds the IDs of its
// matches. Derived columns have no storage. Sized texts are cut to their column's size as
// they are stored. A text replaced or removed leaves its characters in the buffer until the
// store is filled again (only single rows are replaced between fills).
//
// Not thread-safe; a store filled on a worker thread may be handed to another thread.
class ColumnStore {
public:
    explicit ColumnStore(const QList<MemTableColumn> &columns);

    const QList<MemTableColumn> &columns() const { return m_columns; }
    int rowCount() const { return m_rows; }
    void reserve(int rows);

    // A row of nulls without matches; its index.
    int appendRow();
    // Copies a row of another store of the same columns, appended or over a row.
    int appendFrom(const ColumnStore &other, int otherRow);
    // Appends every row of another store of the same columns, column by column.
    void append(const ColumnStore &other);
    void replaceRow(int row, const ColumnStore &other, int otherRow);
    void removeRow(int row);
    // Puts the rows in the given order (a permutation of the row indexes).
    void reorder(const std::vector<int> &order);
    void clear();

    void setNull(int row, int column);
    void setInt(int row, int column, qint32 value);
    void setDouble(int row, int column, double value);
    void setDateTime(int row, int column, const QDateTime &value); // invalid: null
    void setDateTime(int row, int column, const DayTime &value);
    void setText(int row, int column, const QString &value); // null QString: null
    // A number or text read from a record; none leaves the cell as it is (null in a new row).
    template <class T> void setOptional(int row, int column, const std::optional<T> &value)
    {
        if (!value)
            return;
        if constexpr (std::is_same_v<T, QString>)
            setText(row, column, *value);
        else if constexpr (std::is_same_v<T, int>)
            setInt(row, column, *value);
        else
            setDouble(row, column, *value);
    }
    void setValue(int row, int column, const QVariant &value);

    bool isNull(int row, int column) const;
    qint32 intAt(int row, int column) const;   // 0 for null
    QString textAt(int row, int column) const; // null QString for null
    // A text cell as it is stored (null for null), valid until the store changes.
    QStringView textView(int row, int column) const;
    QVariant value(int row, int column) const;

    // Orders two rows by a stored column, nulls first: -1, 0 or 1.
    int compareRows(int column, int a, int b, Qt::CaseSensitivity cs) const;
    // A value made ready to compare with the cells of a column (once, not per row).
    QVariant probe(int column, const QVariant &value) const;
    // Compares a non-null cell with a probe of its column: -1, 0 or 1.
    int compareWith(int row, int column, const QVariant &probe) const;
    // Whether a non-null cell's text holds a text probe (case-sensitive).
    bool contains(int row, int column, const QVariant &probe) const;

    QList<int> &matches(int row) { return m_matches[size_t(row)]; }
    const QList<int> &matches(int row) const { return m_matches[size_t(row)]; }

private:
    // Where a packed text lies in its column's buffer.
    struct Span {
        quint32 offset = 0;
        quint32 length = 0;
    };
    struct Column {
        MemTableColumn::Type type = MemTableColumn::Type::Text;
        bool stored = true;
        bool coded = false;
        int size = 0;
        std::vector<quint8> null;   // every stored column
        std::vector<qint32> whole;  // Integer
        std::vector<qint64> number; // DateTime as (julian day << 27) | msecs
        std::vector<double> real;   // Float
        std::vector<Span> span;     // Text and Memo, not coded: into chars
        std::vector<QChar> chars;
        std::vector<quint32> code; // coded Text: index into distinct
        QStringList distinct;
        QHash<QString, quint32> codeOf;
    };

    quint32 codeFor(Column &c, QStringView value);
    static QStringView fitted(const Column &c, QStringView value);
    static QStringView viewOf(const Column &c, int row);
    template <class F> void forEachStored(F f);

    QList<MemTableColumn> m_columns;
    std::vector<Column> m_data;
    std::vector<QList<int>> m_matches;
    int m_rows = 0;
};

} // namespace desk::data
