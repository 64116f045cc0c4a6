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

SqlSemantics::PaddedText SqlSemantics::padded(const std::optional<QString> &column)
{
    if (!column)
        return {};
    return {false, withoutTrailingBlanks(*column).toString()};
}

bool SqlSemantics::isExactly(const std::optional<QString> &value, QStringView text)
{
    return value && *value == text;
}

bool SqlSemantics::isStated(const std::optional<QString> &value)
{
    return value && !trimmed(*value).isEmpty();
}

QString SqlSemantics::trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin).toString();
}

double SqlSemantics::currency(double value)
{
    return double(std::llround(value * 10000.0)) / 10000.0;
}

qint64 SqlSemantics::roundHalfEven(double value)
{
    // The default floating-point rounding mode is to nearest, ties to even.
    return qint64(std::nearbyint(value));
}

bool SqlSemantics::isZeroDate(const QDateTime &value)
{
    return value.isValid() && value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0);
}

} // namespace desk::data
