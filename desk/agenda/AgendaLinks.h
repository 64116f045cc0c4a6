#pragma once

#include <QDateTime>

#include <functional>

namespace desk::agenda {

// What the appointment windows ask of the agenda window, and the agenda of the searches.
// Each is installed once when the program starts. GUI thread only.
//  - "Mostra in Agenda" opens the agenda and moves its calendar and views to an appointment's
//    start; until it is installed the command is disabled.
//  - "Vai agli Annunci" / "Vai alle Richieste" open the listing or request search on its full
//    list with "Nuovo Appuntamento" as the default item of its menu; until installed, the
//    agenda opens the search's full list through the main window alone.
class AgendaLinks {
public:
    using AppointmentShower = std::function<void(const QDateTime &start)>;
    using SearchOpener = std::function<void()>;

    static void setAppointmentShower(AppointmentShower shower);
    static const AppointmentShower &appointmentShower();
    static bool canShowAppointments() { return bool(appointmentShower()); }

    static void setListingSearchOpener(SearchOpener opener);
    static const SearchOpener &listingSearchOpener();
    static void setRequestSearchOpener(SearchOpener opener);
    static const SearchOpener &requestSearchOpener();
};

} // namespace desk::agenda
