#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace platform::scheduler {

// Appointment IDs: the moment of creation as a decimal number of days since 30 December 1899
// (the fraction is the time of day), in general notation with up to 15 significant digits
// and the given decimal separator, followed by five capital letters drawn from "A" to "Y".
// Other seats and stored rows hold IDs of this form; they are compared as text, never read
// back as numbers.
class AppointmentId {
public:
    // Gives a whole number from 0 to bound - 1.
    using Random = std::function<int(int bound)>;

    static QString make(const QDateTime &now, QChar decimalPoint, const Random &random);
    // With the system's decimal separator and the process-wide random generator.
    static QString make(const QDateTime &now);

    // Days since 30 December 1899, the fraction being the part of the day gone by.
    static double dayNumber(const QDateTime &moment);
};

} // namespace platform::scheduler
