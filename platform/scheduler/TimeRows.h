#pragma once

#include <QTime>

namespace platform::scheduler {

// The time rows of a day view: the day cut into rows of a fixed number of minutes, from
// 00:00. Row r covers [start(r), start(r) + granularity).
class TimeRows {
public:
    // granularity: minutes per row, a divisor of 60 from 5 to 60 (30 when it is not).
    explicit TimeRows(int granularity = 30);

    int granularity() const { return m_granularity; }
    int count() const { return 1440 / m_granularity; }

    // The minute of the day at which the row starts (from 0).
    int startMinute(int row) const { return row * m_granularity; }
    QTime start(int row) const;
    // The time at which the row ends; the last row ends at 23:59, the last minute a time of
    // day can hold.
    QTime end(int row) const;
    // The row holding the time.
    int rowOf(const QTime &time) const;

    // The first row that starts on a whole hour and not earlier than `time`; -1 when there is
    // none left in the day.
    int firstWholeHourNotBefore(const QTime &time) const;

private:
    int m_granularity = 30;
};

} // namespace platform::scheduler
