#include "desk/agenda/AgendaLinks.h"

namespace desk::agenda {

namespace {

AgendaLinks::AppointmentShower &showerSlot()
{
    static AgendaLinks::AppointmentShower shower;
    return shower;
}

} // namespace

void AgendaLinks::setAppointmentShower(AppointmentShower shower)
{
    showerSlot() = std::move(shower);
}

const AgendaLinks::AppointmentShower &AgendaLinks::appointmentShower()
{
    return showerSlot();
}

} // namespace desk::agenda
