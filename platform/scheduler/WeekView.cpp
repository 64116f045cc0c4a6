/*
 * Sets up a one-row glance view whose first date is the Monday of the display date's week, and
 * builds its titles with the widget's locale.
 */
#include "platform/scheduler/WeekView.h"

namespace platform::scheduler {

WeekView::WeekView(QWidget *parent) : GlanceView(1, parent)
{
    setObjectName(QStringLiteral("JvTFWeeks"));
}

QDate WeekView::mondayOf(const QDate &date)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday moves back six days and a Monday
    // stays.
    return date.addDays(1 - date.dayOfWeek());
}

QDate WeekView::firstDateFor(const QDate &displayDate) const
{
    return mondayOf(displayDate);
}

QString WeekView::defaultTitle() const
{
    return locale().toString(firstDate(), QStringLiteral("d MMMM")) + QStringLiteral(" - ") +
           locale().toString(lastDate(), QStringLiteral("d MMMM yyyy"));
}

QString WeekView::defaultCellTitle(const QDate &day) const
{
    return locale().toString(day, QStringLiteral("dddd d MMMM"));
}

} // namespace platform::scheduler
