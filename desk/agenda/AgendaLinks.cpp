/*
 * Keeps the three AgendaLinks callbacks in function-local statics, one slot each, so each slot
 * exists from its first use whatever the order of static initialization. Setters replace a slot by
 * move. Getters return a reference to the slot, which stays empty until it is set.
 */
#include "desk/agenda/AgendaLinks.h"

namespace desk::agenda {

namespace {

AgendaLinks::AppointmentShower &showerSlot()
{
    static AgendaLinks::AppointmentShower shower;
    return shower;
}

AgendaLinks::SearchOpener &listingOpenerSlot()
{
    static AgendaLinks::SearchOpener opener;
    return opener;
}

AgendaLinks::SearchOpener &requestOpenerSlot()
{
    static AgendaLinks::SearchOpener opener;
    return opener;
}

} // namespace

void AgendaLinks::setListingSearchOpener(SearchOpener opener)
{
    listingOpenerSlot() = std::move(opener);
}

const AgendaLinks::SearchOpener &AgendaLinks::listingSearchOpener()
{
    return listingOpenerSlot();
}

void AgendaLinks::setRequestSearchOpener(SearchOpener opener)
{
    requestOpenerSlot() = std::move(opener);
}

const AgendaLinks::SearchOpener &AgendaLinks::requestSearchOpener()
{
    return requestOpenerSlot();
}

void AgendaLinks::setAppointmentShower(AppointmentShower shower)
{
    showerSlot() = std::move(shower);
}

const AgendaLinks::AppointmentShower &AgendaLinks::appointmentShower()
{
    return showerSlot();
}

} // namespace desk::agenda
