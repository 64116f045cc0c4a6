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
    return date;
}

std::pair<QTime, QTime> AgendaNavigation::proposedTimes(const QDateTime &now)
{
    const QTime start(now.time().hour(), now.time().minute());
    const QDateTime end = QDateTime(now.date(), start).addSecs(2 * 3600);
    if (end.date() != now.date())
        return {start, QTime(23, 59)};
    return {start, end.time()};
}

} // namespace desk::agenda
