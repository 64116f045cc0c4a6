#pragma once

#include <QDateTime>

namespace desk::agenda {

// The period an appointment print covers, from its start to its end moment.
struct AppointmentPeriod {
    QDateTime start;
    QDateTime end;

    // The preset buttons, by their tag: 0 "Oggi", 1 "Stamattina", 2 "Oggi Pomeriggio",
    // 3 "Domani", 4 "Domani Mattina", 5 "Domani Pomeriggio", 6 "Tutta la Settimana" (Monday
    // 08:00 to Sunday 20:00 of today's week). Mornings are 08:00 to 13:00, afternoons 14:00 to
    // 20:00, whole days 08:00 to 20:00. Another tag gives an invalid period.
    static AppointmentPeriod preset(int tag, const QDate &today);
    // One day, 08:00 to 20:00 (SetPrintDay).
    static AppointmentPeriod day(const QDate &day);

    bool isValid() const { return start.isValid() && end.isValid(); }
};

} // namespace desk::agenda
