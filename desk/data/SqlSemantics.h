#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace desk::data {

// The comparison rules of the database (SQL dialect 1, WIN1252 text, default collation) and
// the value conversions of the matching, reproduced for the work done in memory. Each rule
// must give what the engine gives for the same values; the matching oracle test checks them
// against the engine.
class SqlSemantics {
public:
    // "column = value" between texts: the shorter side is padded with blanks, so trailing
    // blanks (only the blank itself, not tabs) do not count; otherwise the characters must be
    // the same, letter case and accents included. A null column is never equal to anything.
    static bool textEquals(const std::optional<QString> &column, QStringView value);

    // Leading and trailing blanks removed, as the engine's trim() does: the blank (U+0020)
    // only, never tabs, line breaks or other characters.
    static QString trimmed(const QString &text);
    static QString trimmed(QStringView text) { return trimmed(text.toString()); }

    // A price as currency: four decimals, the tie rounded to the even unit (150000.00005
    // gives 150000). currencyUnits() is the same value in units of 1/10000.
    static double currency(double value);
    static qint64 currencyUnits(double value);
};

} // namespace desk::data
