/*
 * Builds the RowFilter clause by clause from the bar's values, skipping each unset one, and
 * computes the start day of a date preset.
 */
#include "desk/requests/RequestSearchFilter.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace desk::requests {

using desk::data::RowFilter;
using Op = RowFilter::Op;

namespace {

void addBound(RowFilter &filter, const char *column, Op op, double value)
{
    // Example: 150000.75 adds a clause on 150000; 0.9 truncates to 0 and adds none; -0.5 gives -0,
    // which equals 0, so it adds none either.
    const double whole = std::trunc(value);
    if (whole != 0)
        filter.add(QString::fromLatin1(column), op, qlonglong(whole));
}

} // namespace

RowFilter RequestSearchFilter::build(const RequestFilterValues &v)
{
    RowFilter filter;
    if (v.clientId)
        filter.add(QStringLiteral("ID_CLIENTE"), Op::Equal, *v.clientId);
    if (v.from.isValid())
        filter.add(QStringLiteral("DATA_ULT_MODIFICA"), Op::GreaterOrEqual, v.from.startOfDay());
    if (v.to.isValid())
        filter.add(QStringLiteral("DATA_ULT_MODIFICA"), Op::LessOrEqual,
                   QDateTime(v.to, QTime(23, 59, 59, 999)));
    // A blank or all-space town adds nothing; otherwise the name goes in as it was, untrimmed.
    if (!v.town.trimmed().isEmpty())
        filter.add(QStringLiteral("COMUNI"), Op::ListsName, v.town);
    addBound(filter, "PREZZO_MIN", Op::GreaterOrEqual, v.priceMin);
    addBound(filter, "PREZZO_MAX", Op::LessOrEqual, v.priceMax);
    return filter;
}

QDate RequestSearchFilter::presetStart(const QDate &today, int tag)
{
    // QDate::addMonths keeps the day when the month has it, else takes the month's last day.
    return tag == 0 ? today.addDays(-7) : today.addMonths(-tag);
}

} // namespace desk::requests
