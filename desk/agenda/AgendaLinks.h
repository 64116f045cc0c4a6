#pragma once

#include <QDateTime>

#include <functional>

namespace desk::agenda {

// What the appointment windows ask of the agenda window: "Mostra in Agenda" opens the agenda
// and moves its calendar and views to an appointment's start. The agenda installs it when the
// program starts; until then the command is disabled. GUI thread only.
class AgendaLinks {
public:
    using AppointmentShower = std::function<void(const QDateTime &start)>;

    static void setAppointmentShower(AppointmentShower shower);
    static const AppointmentShower &appointmentShower();
    static bool canShowAppointments() { return bool(appointmentShower()); }
};

} // namespace desk::agenda
