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
// The statements read a timestamp as the engine keeps it (Query::timestampParts: days since
// 17/11/1858 and tenths of a millisecond), from which the day and the milliseconds are exact.
struct DayTime {
    qint64 julianDay = 0;
    int msecs = 0;

    static DayTime fromParts(qint32 days, quint32 tenthsOfMs)
    {
        constexpr qint64 kModifiedJulianEpoch = 2400001; // 17/11/1858
        // QTime and the stored values keep milliseconds, cut as the engine's own
        // conversion cuts them.
        return {qint64(days) + kModifiedJulianEpoch,
                int(std::min<quint32>(tenthsOfMs, 863999999) / 10)};
    }
    // A TIMESTAMP or DATE column of a query's current row; none for a null.
    template <class Query> static std::optional<DayTime> read(const Query &query, int column)
    {
        qint32 days = 0;
        quint32 tenths = 0;
        if (!query.timestampParts(column, days, tenths))
            return std::nullopt;
        return fromParts(days, tenths);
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
