#pragma once

#include <QDateTime>
#include <QString>

namespace platform::scheduler {

// One appointment as the schedule holds it: the values the views show and the store keeps.
// The ID is made once, when the appointment is created, and never changes.
struct Appointment {
    QString id;
    QDateTime start;
    QDateTime end;
    QString description;
    // The reminder: on or off, and how many minutes before the start it falls due.
    bool alarmEnabled = false;
    int alarmAdvance = 0;

    bool operator==(const Appointment &) const = default;

    // Whether the appointment takes up part of the day (an appointment ending at midnight
    // does not reach into the day that begins then, unless it also starts there).
    bool touchesDay(const QDate &day) const;
};

} // namespace platform::scheduler
