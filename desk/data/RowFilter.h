#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace desk::data {

// A filter on an in-memory table: clauses joined by "and", each comparing one column's whole
// value with a value. Text comparisons are case-sensitive; a null column value satisfies no
// clause. An empty filter lets every row through (filtering off).
class RowFilter {
public:
    enum class Op {
        Equal,             // "COL=value"
        Greater,           // "COL>value"
        GreaterOrEqual,    // "COL>=value"
        LessOrEqual,       // "COL<=value"
        Contains,          // "COL like '*value*'" (texts only)
        EqualIgnoringCase, // "upper(COL)=upper(value)" (texts only)
        // A list of names joined by ", " (a request's towns) names the value: one of its names
        // equals it, or is one of its zones (starts with the value + " (ZONA"). Texts only.
        ListsName,
    };
    struct Clause {
        QString column;
        Op op = Op::Equal;
        QVariant value; // a number, a text or a QDateTime
        bool operator==(const Clause &) const = default;
    };

    RowFilter &add(const QString &column, Op op, const QVariant &value)
    {
        m_clauses.append({column, op, value});
        return *this;
    }

    bool isEmpty() const { return m_clauses.isEmpty(); }
    const QList<Clause> &clauses() const { return m_clauses; }
    bool operator==(const RowFilter &) const = default;

private:
    QList<Clause> m_clauses;
};

} // namespace desk::data
