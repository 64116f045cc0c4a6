#pragma once

#include <QDate>

namespace desk::agenda {

// The agenda as the other windows open it; each goes through openChildForm().
class AgendaOpeners {
public:
    // The searches' "Nuovo Appuntamento": opens the agenda, links the listing and the request
    // given (0 leaves that link as it is) and shows the balloon that the appointment is ready.
    static void prepareNewAppointment(int listingId, int requestId);
    // The agenda on a day ("Mostra in Agenda", the strip).
    static void showDay(const QDate &day);

    // Installs the links through which the windows of the layers above reach the agenda: the
    // appointment list's "Mostra in Agenda" and the request made from a listing appointment.
    static void installLinks();
};

} // namespace desk::agenda
