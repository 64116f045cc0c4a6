/*
 * Does the agenda's date arithmetic: steps a date by the tab's unit, and proposes a new
 * appointment's start and end, clamped to the same day.
 */
#include "desk/agenda/AgendaNavigation.h"

namespace desk::agenda {

QDate AgendaNavigation::step(const QDate &date, AgendaTab tab, int direction)
{
    switch (tab) {
    case AgendaTab::Day:
        return date.addDays(direction);
    case AgendaTab::Week:
        return date.addDays(7 * direction);
    case AgendaTab::Month:
        return date.addMonths(direction);
    }
    // Reached only for a value outside the three tabs; the date comes back unchanged.
    return date;
}

std::pair<QTime, QTime> AgendaNavigation::proposedTimes(const QDateTime &now)
{
    // Seconds and milliseconds are dropped, so 10:37:45 proposes 10:37 to 12:37.
    const QTime start(now.time().hour(), now.time().minute());
    return {start, endAfter(start, kProposedDurationSecs)};
}

QTime AgendaNavigation::endAfter(const QTime &start, int seconds)
{
    const int last = QTime(23, 59).msecsSinceStartOfDay() / 1000;
    // Works in whole seconds, and a negative duration counts as zero. E.g. a 22:30 start plus 7200
    // gives 24:30, which the next line clamps to 23:59.
    const int end = start.msecsSinceStartOfDay() / 1000 + qMax(0, seconds);
    return QTime::fromMSecsSinceStartOfDay(qMin(end, last) * 1000);
}

} // namespace desk::agenda
