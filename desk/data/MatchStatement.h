#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Transaction;
}

namespace desk::data {

// One matching statement: its lines (the head, the lists, one line per rule of the matching,
// the order) and its named parameters with the form in which each is bound (a null value is
// bound as null). Built by ListingMatchQuery and RequestMatchQuery; values never enter the
// text.
struct MatchStatement {
    enum class BindForm {
        Integer,  // whole number
        Currency, // a price rounded to four decimals, the tie to the even unit
        Double,   // double-precision floating point
        Text,
    };
    struct Bind {
        QString name; // without the colon
        BindForm form = BindForm::Integer;
        QVariant value;
        bool operator==(const Bind &) const = default;
    };

    QStringList lines;
    QList<Bind> binds;

    // The statement text: the lines, one per text line.
    QString sql() const { return lines.join(QLatin1Char('\n')); }

    // Prepares and runs the statement on the transaction; the IDs of the first column, in the
    // order of the result. Database errors are thrown as platform::db::DbError.
    QList<int> run(platform::db::Transaction &transaction) const;
};

} // namespace desk::data
