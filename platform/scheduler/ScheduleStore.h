#pragma once

#include "platform/scheduler/Appointment.h"

#include <QDate>
#include <QList>

#include <optional>

namespace platform::scheduler {

// What a store did with a change handed to it.
struct PostResult {
    enum class Outcome {
        Stored,   // written; `stored` holds the values now kept
        Vanished, // the appointment is no longer kept (deleted by another seat): nothing written
        Conflict, // another seat changed what this change changes: nothing written, `stored`
                  // holds the other seat's values
    };
    Outcome outcome = Outcome::Stored;
    Appointment stored;
};

// Where the schedule manager keeps its appointments. The manager calls it for batches of
// whole days, for storing, deleting and reloading single appointments; the store throws its
// own errors (database errors), which reach the manager's caller unchanged.
class ScheduleStore {
public:
    virtual ~ScheduleStore() = default;

    // The appointments that start on `from` or later and end before the day after `to`,
    // ordered by start and end.
    virtual QList<Appointment> loadBatch(const QString &batchName, const QDate &from,
                                         const QDate &to) = 0;

    // Stores an appointment: a new one when `base` is null, else a change of one read
    // before, `base` being its values as last read or stored (so that the store can tell its
    // own change from one made elsewhere meanwhile).
    virtual PostResult postAppointment(const Appointment &appointment, const Appointment *base) = 0;

    virtual void deleteAppointment(const Appointment &appointment) = 0;

    // The appointment as kept now; nothing when it is no longer kept.
    virtual std::optional<Appointment> refreshAppointment(const QString &id) = 0;
};

} // namespace platform::scheduler
