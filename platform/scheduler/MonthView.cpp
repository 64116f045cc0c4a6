/*
 * Sets the month view's six-week grid. It starts on the Monday of the week holding the display
 * month's first day, and shades the days of other months. The view title shows the month and year,
 * and each cell title its day number.
 */
#include "platform/scheduler/MonthView.h"

#include "platform/scheduler/WeekView.h"

namespace platform::scheduler {

MonthView::MonthView(QWidget *parent) : GlanceView(6, parent)
{
    setObjectName(QStringLiteral("JvTFMonths"));
}

QDate MonthView::firstDateFor(const QDate &displayDate) const
{
    return WeekView::mondayOf(QDate(displayDate.year(), displayDate.month(), 1));
}

bool MonthView::isInPeriod(const QDate &day) const
{
    return day.year() == displayDate().year() && day.month() == displayDate().month();
}

QString MonthView::defaultTitle() const
{
    return locale().toString(displayDate(), QStringLiteral("MMMM yyyy"));
}

QString MonthView::defaultCellTitle(const QDate &day) const
{
    return QString::number(day.day());
}

} // namespace platform::scheduler
