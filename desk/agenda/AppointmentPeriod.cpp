/*
 * Turns the print presets' tags, or a single day, into start and end moments; between() builds
 * each period on whole hours.
 */
#include "desk/agenda/AppointmentPeriod.h"

namespace desk::agenda {

namespace {

AppointmentPeriod between(const QDate &first, int fromHour, const QDate &last, int toHour)
{
    return {QDateTime(first, QTime(fromHour, 0)), QDateTime(last, QTime(toHour, 0))};
}

} // namespace

AppointmentPeriod AppointmentPeriod::preset(int tag, const QDate &today)
{
    const QDate tomorrow = today.addDays(1);
    switch (tag) {
    case 0:
        return between(today, 8, today, 20);
    case 1:
        return between(today, 8, today, 13);
    case 2:
        return between(today, 14, today, 20);
    case 3:
        return between(tomorrow, 8, tomorrow, 20);
    case 4:
        return between(tomorrow, 8, tomorrow, 13);
    case 5:
        return between(tomorrow, 14, tomorrow, 20);
    case 6: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday. E.g. a Thursday (4) goes back three
        // days to Monday, and Monday plus six is Sunday.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return between(monday, 8, monday.addDays(6), 20);
    }
    default:
        // Default-built QDateTimes are invalid, so isValid() reports false.
        return {};
    }
}

AppointmentPeriod AppointmentPeriod::day(const QDate &day)
{
    return between(day, 8, day, 20);
}

} // namespace desk::agenda
