/*
 * Maps the rows of a day view to times and back from one stored granularity. A row starts row ×
 * granularity minutes after midnight, so at 30 minutes row 3 starts at 01:30.
 */
#include "platform/scheduler/TimeRows.h"

namespace platform::scheduler {

TimeRows::TimeRows(int granularity)
{
    // Only 5, 6, 10, 12, 15, 20, 30 and 60 pass this test; 7 or 45 keep the default 30.
    if (granularity >= 5 && granularity <= 60 && 60 % granularity == 0)
        m_granularity = granularity;
}

QTime TimeRows::start(int row) const
{
    return QTime(0, 0).addSecs(60 * startMinute(row));
}

QTime TimeRows::end(int row) const
{
    const int minute = startMinute(row + 1);
    // After the last row, startMinute is 1440, which a QTime cannot hold.
    if (minute >= 1440)
        return QTime(23, 59);
    return QTime(0, 0).addSecs(60 * minute);
}

int TimeRows::rowOf(const QTime &time) const
{
    if (!time.isValid())
        return 0;
    return (time.hour() * 60 + time.minute()) / m_granularity;
}

int TimeRows::firstWholeHourNotBefore(const QTime &time) const
{
    for (int row = 0; row < count(); ++row) {
        const QTime rowStart = start(row);
        if (rowStart.minute() == 0 && rowStart >= time)
            return row;
    }
    return -1;
}

} // namespace platform::scheduler
