#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace desk::requests {

// The windows the request search opens that live in other layers (the listing search, the
// sending windows, the sheets, the agenda, the client search's picker). desk/shell installs
// each once at start; a command whose link is not installed stays disabled. GUI thread only.
class RequestSearchLinks {
public:
    // "Mostra Incroci": MemTableAnnunci is already closed, its filter cleared and its view
    // set to the request's matching listings; this opens the listing search on it with
    // `caption`, "Vai All'Annuncio" as default item and the request's ID in the tag of its
    // hidden top panel, opens the table, applies its sort and moves to the first row.
    using ListingMatchViewer = std::function<void(int requestId, const QString &caption)>;
    // "Invia EMail/SMS" (outbound::messaging::handOverRequestMailing).
    using MailingHandOver =
        std::function<void(int requestId, int clientId, const QList<int> &listingIds)>;
    // A window about one record: the sends of a request, its appointments, the sheets of
    // requests (IDs joined with ",").
    using RequestWindow = std::function<void(int requestId)>;
    using SheetPrinter = std::function<void(const QString &ids)>;
    // "Nuovo Appuntamento": the agenda ready for an appointment on the request, and on the
    // listing whose matches the search shows (0: none), with its hint on the date.
    using AppointmentMaker = std::function<void(int requestId, int listingId)>;
    // Closes the listing search when it is open (its rows count a deleted request).
    using ListingSearchCloser = std::function<void()>;

    static void setListingMatchViewer(ListingMatchViewer link);
    static const ListingMatchViewer &listingMatchViewer();
    static void setMailingHandOver(MailingHandOver link);
    static const MailingHandOver &mailingHandOver();
    static void setSendsList(RequestWindow link);
    static const RequestWindow &sendsList();
    static void setAppointmentList(RequestWindow link);
    static const RequestWindow &appointmentList();
    static void setAppointmentMaker(AppointmentMaker link);
    static const AppointmentMaker &appointmentMaker();
    static void setSheetPrinter(SheetPrinter link);
    static const SheetPrinter &sheetPrinter();
    static void setListingSearchCloser(ListingSearchCloser link);
    static const ListingSearchCloser &listingSearchCloser();
};

} // namespace desk::requests
