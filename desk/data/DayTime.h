#pragma once

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace desk::data {

// A date-time of the records (no time zone) as a Julian day and the milliseconds of that
// day, made without QDateTime: building a local QDateTime asks the C library for the time
// zone, which costs a file check per value, and a fill reads tens of thousands of them.
//
// The statements select a timestamp as its distance in days from 17/11/1858 (a double:
// "X - cast('17-NOV-1858' as date)"), from which the day and the milliseconds are exact.
struct DayTime {
    qint64 julianDay = 0;
    int msecs = 0;

    // The select expression of a timestamp column read this way.
    static QString sqlOf(const QString &column)
    {
        return QStringLiteral("(%1-cast('17-NOV-1858' as date))").arg(column);
    }
    static DayTime fromModifiedJulianDays(double days)
    {
        constexpr qint64 kModifiedJulianEpoch = 2400001; // 17/11/1858
        const double day = std::floor(days);
        // The engine keeps tenths of a millisecond; QTime and the stored values keep
        // milliseconds, cut as the engine's own conversion cuts them.
        const auto tenths = std::min<qint64>(std::llround((days - day) * 864000000.0), 863999999);
        return {qint64(day) + kModifiedJulianEpoch, int(tenths / 10)};
    }
    QDateTime toDateTime() const
    {
        return QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(msecs));
    }
    // The "zero" date-time of the records (30/12/1899 00:00), which the tables show as null.
    bool isZeroDate() const { return julianDay == 2415019 && msecs == 0; }
    // A number that orders as the date-time does.
    double orderKey() const { return double(julianDay) * 86400000.0 + msecs; }
};

} // namespace desk::data
