#include "desk/data/SqlSemantics.h"

#include <cmath>

namespace desk::data {

namespace {

QStringView withoutTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.first(end);
}

} // namespace

bool SqlSemantics::textEquals(const std::optional<QString> &column, QStringView value)
{
    if (!column)
        return false;
    return withoutTrailingBlanks(*column) == withoutTrailingBlanks(value);
}

QString SqlSemantics::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    // Most texts have no blank to trim: the same text, shared.
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

qint64 SqlSemantics::currencyUnits(double value)
{
    // The default floating-point rounding mode is to nearest, ties to even; the statements
    // round "value * 10000" in the same double arithmetic (MatchSql::currencyUnits).
    return qint64(std::nearbyint(value * 10000.0));
}

double SqlSemantics::currency(double value)
{
    return double(currencyUnits(value)) / 10000.0;
}

} // namespace desk::data
