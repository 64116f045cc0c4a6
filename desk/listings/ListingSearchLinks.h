#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace desk::listings {

// The windows the listing search opens that live in lower layers (outbound, the agenda, the
// requests). desk/shell installs each once at start; a command whose link is not installed
// stays disabled. The request search's match view is ListingEditorLinks::requestMatchViewer,
// shared with the listing editor. GUI thread only.
class ListingSearchLinks {
public:
    // "Invia EMail/SMS": the sending window for the listing's matching requests
    // (outbound::messaging::handOverListingMailing).
    using MailingHandOver = std::function<void(int listingId, const QList<int> &requestIds)>;
    // The sheets: `itemText` is the sheet item's caption (the sheet form's caption is made of
    // it), `sheetKind` 1 internal use, 2 for the client, 3 window display; `ids` are listing
    // IDs joined with ",".
    using SheetPrinter =
        std::function<void(const QString &itemText, int sheetKind, const QString &ids)>;
    // "Nuovo Appuntamento": the agenda ready for an appointment on the listing, and on the
    // request whose matches the search shows (0: none), with its hint on the date.
    using AppointmentMaker = std::function<void(int listingId, int requestId)>;
    // A window about one listing: "Mostra Appuntamenti", "Mostra Invii già effettuati",
    // "Nuova Richiesta per l'Annuncio".
    using ListingWindow = std::function<void(int listingId)>;

    static void setMailingHandOver(MailingHandOver link);
    static const MailingHandOver &mailingHandOver();
    static void setSheetPrinter(SheetPrinter link);
    static const SheetPrinter &sheetPrinter();
    static void setAppointmentMaker(AppointmentMaker link);
    static const AppointmentMaker &appointmentMaker();
    static void setAppointmentList(ListingWindow link);
    static const ListingWindow &appointmentList();
    static void setSendsList(ListingWindow link);
    static const ListingWindow &sendsList();
    static void setRequestFromListing(ListingWindow link);
    static const ListingWindow &requestFromListing();
};

} // namespace desk::listings
