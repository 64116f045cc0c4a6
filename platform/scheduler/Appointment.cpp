/*
 * Decides whether an appointment covers part of a given calendar day.
 */
#include "platform/scheduler/Appointment.h"

namespace platform::scheduler {

bool Appointment::touchesDay(const QDate &day) const
{
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime dayEnd(day.addDays(1), QTime(0, 0));
    // A zero-length appointment starting at midnight passes here, though the overlap test below
    // would miss it.
    if (start.date() == day)
        return true;
    return start < dayEnd && end > dayStart;
}

} // namespace platform::scheduler
