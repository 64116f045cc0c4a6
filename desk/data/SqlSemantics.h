#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace desk::data {

// The comparison rules of the database (SQL dialect 1, WIN1252 text, default collation) and
// the value conversions of the statements, reproduced for the matching done in memory. Each
// rule must give what the engine gives for the same values; the matching oracle test checks
// them against the engine.
class SqlSemantics {
public:
    // "column = value" between texts: the shorter side is padded with blanks, so trailing
    // blanks (only the blank itself, not tabs) do not count; otherwise the characters must be
    // the same, letter case and accents included. A null column is never equal to anything.
    static bool textEquals(const std::optional<QString> &column, QStringView value);

    // A text column as "=" sees it: null, or its text without trailing blanks. Two texts
    // that are not null are equal exactly when their values are.
    struct PaddedText {
        bool null = true;
        QString value;
    };
    static PaddedText padded(const std::optional<QString> &column);

    // Leading and trailing blanks and control characters removed (every character up to
    // U+0020), the trimming the record rules apply before deciding whether a text is stated.
    static QString trimmed(QStringView text);

    // The record rules' own tests of a value against 'S', 'N', "nessuno" and the like: exact,
    // letter case included, blanks not trimmed; never true for null.
    static bool isExactly(const std::optional<QString> &value, QStringView text);
    // A text the record states: not null and not blank once trimmed.
    static bool isStated(const std::optional<QString> &value);

    // A price as the statements bind it: fixed-point currency with four decimals (the same
    // rounding as platform::db::Query::bindCurrency).
    static double currency(double value);

    // A room count as the listing side binds it: rounded to the nearest integer, halves to
    // the even integer (2.5 gives 2, 3.5 gives 4).
    static qint64 roundHalfEven(double value);

    // The "zero" date-time of the records (30/12/1899 00:00), which the tables show as null.
    static bool isZeroDate(const QDateTime &value);
};

} // namespace desk::data
