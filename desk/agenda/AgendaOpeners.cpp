/*
 * Opens the agenda form through openChildForm and then drives it: it links a listing and a request
 * to the new appointment, or moves the agenda to a day. installLinks registers callbacks in
 * AgendaLinks and RequestFromListingLinks, so other layers reach the agenda through those links.
 */
#include "desk/agenda/AgendaOpeners.h"

#include "desk/agenda/AgendaLinks.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/RequestFromListingLinks.h"

namespace desk::agenda {

void AgendaOpeners::prepareNewAppointment(int listingId, int requestId)
{
    auto *agenda = desk::common::openChildForm<TFormAppuntamenti>();
    if (listingId != 0)
        agenda->setAppointmentListing(listingId);
    if (requestId != 0)
        agenda->setAppointmentRequest(requestId);
    // Shown even when both IDs are 0.
    agenda->showNewAppointmentHint();
}

void AgendaOpeners::showDay(const QDate &day)
{
    desk::common::openChildForm<TFormAppuntamenti>()->showDay(day);
}

void AgendaOpeners::installLinks()
{
    AgendaLinks::setAppointmentShower([](const QDateTime &start) { showDay(start.date()); });
    // Only an open agenda has an appointment being prepared.
    desk::requests::RequestFromListingLinks::setAppointmentRequestSetter([](int requestId) {
        // findChildForm may find no agenda; in that case the request ID is ignored.
        if (auto *agenda = desk::common::findChildForm<TFormAppuntamenti>())
            agenda->setAppointmentRequest(requestId);
    });
}

} // namespace desk::agenda
