#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace desk::common {

// The two searches over the data module's tables: the listing search over MemTableAnnunci
// and the request search over MemTableRichieste.
enum class SearchKind { Listings, Requests };

// What a search's menu does by default (a double click, Enter): go to the record ("Vai
// All'Annuncio", "Vai alla Richiesta"), or, when the agenda opened the search to pick a
// record for the appointment it prepares, "Nuovo Appuntamento".
enum class SearchDefault { GoToRecord, NewAppointment };

// The commands a window gives the windows of other kinds: open a record, show the matches
// of one, hand IDs to the sending windows and the sheets, show a client's records, reach
// the agenda. Every window reaches them through mainWindowServices().commands(); the shell
// implements them once, so a command nobody implements does not build. Observers of saves
// are the save-receiver registries, not commands. IDs are the records' own. GUI thread only.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;

    // --- records ---
    // The editors (EditListing, EditClient, EditRequest) in their own windows; 0 opens a
    // new record.
    virtual void editListing(int listingId) = 0;
    virtual void editClient(int clientId) = 0;
    virtual void editRequest(int requestId) = 0;
    // "Cerca Cliente" of the listing and request editors: the client search in pick mode
    // ("Scegli Cliente"). The pick goes back to that editor only, and only while it shows the
    // record it showed when the search opened.
    virtual void pickClientForListing() = 0;
    virtual void pickClientForRequest() = 0;
    // "Nuova Richiesta per l'Annuncio": the form that makes a client and a request from a
    // listing appointment, on the listing.
    virtual void newRequestFromListing(int listingId) = 0;

    // --- the searches ---
    // The full list (Annunci → Ricerca, Richieste → Ricerca): a search that shows it already
    // is only brought forward; else its table goes back to the full list, its filter bar
    // shows and filters, and it is sorted and on its first row. `item` becomes the default
    // item of its menu.
    virtual void openSearch(SearchKind kind, SearchDefault item = SearchDefault::GoToRecord) = 0;
    // A match view: the search of `kind` shows the records `ids` that match record
    // `recordId` of the other kind (0 for a record not saved yet, which is a match view just
    // the same), captioned `caption`, without filter bar, sorted and on its first row; the
    // default item goes to the record.
    virtual void showMatchView(SearchKind kind, int recordId, const QList<int> &ids,
                               const QString &caption) = 0;
    // The client search's "Vai agli Annunci" / "Vai alle Richieste" (the count check is the
    // caller's): the search's full list filtered by the client, also when its lists do not
    // hold the client yet.
    virtual void showListingsOfClient(int clientId) = 0;
    virtual void showRequestsOfClient(int clientId) = 0;
    virtual bool isSearchOpen(SearchKind kind) = 0;
    // Applies the open search's current sort again (its title click with no column); does
    // nothing when it is not open.
    virtual void reapplySearchSort(SearchKind kind) = 0;
    // Closes the search when it is open; false when it stays open.
    virtual bool closeSearch(SearchKind kind) = 0;
    // Before a client is deleted: closes the request search, the request editor, the listing
    // search and the listing editor, those that are open, in this order; false as soon as one
    // stays open (an editor whose user kept unsaved changes).
    virtual bool closeRecordWindows() = 0;

    // --- the sending windows and the sheets ---
    // "Invia EMail/SMS" of the listing search: the sending window for the listing's matching
    // requests; of the request search: for the request's (and its client's) matching listings.
    virtual void handOverListingMailing(int listingId, const QList<int> &requestIds) = 0;
    virtual void handOverRequestMailing(int requestId, int clientId,
                                        const QList<int> &listingIds) = 0;
    // The listings (in the caller's order) for the open magazine-sending window, which queues
    // them as drops would, with each listing's photo flag, and tells what it refused; false,
    // and nothing done, when that window is not open.
    virtual bool handOverListingsToMagazine(const QList<int> &listingIds) = 0;
    // "Mostra Invii già effettuati".
    virtual void showSendsOfListing(int listingId) = 0;
    virtual void showSendsOfRequest(int requestId) = 0;
    // The listing sheets: `itemText` is the sheet item's caption (the sheet form's caption is
    // made of it), `sheetKind` 1 internal use, 2 for the client, 3 window display; `ids` are
    // listing IDs joined with ",". The request sheets of the request IDs joined with ",".
    virtual void printListingSheets(const QString &itemText, int sheetKind, const QString &ids) = 0;
    virtual void printRequestSheets(const QString &ids) = 0;
    // The client search's SMS through the gateway: the numbers in their international form,
    // the gateway's user and password as typed.
    virtual void openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                             const QString &gatewayPassword) = 0;
    // "Richiesta Assistenza" of the options window; after the options are saved, the open
    // support request window reads the agency's data again (nothing when it is not open).
    virtual void openSupportRequest() = 0;
    virtual void refreshSupportRequest() = 0;
    // The options window on one of its pages (0: the agency's data), for the support request
    // of an agency whose name is missing.
    virtual void openOptions(int page) = 0;

    // --- the agenda ---
    // The searches' "Nuovo Appuntamento": the agenda with the listing and the request given
    // linked and the balloon that the appointment is ready. 0 clears a link (a match view of a
    // record not saved yet); nullopt leaves it as it is (the full list links its own row only).
    virtual void prepareAppointment(std::optional<int> listingId, std::optional<int> requestId) = 0;
    // The request made from a listing appointment joins the appointment being prepared (only
    // an open agenda has one).
    virtual void setAppointmentRequest(int requestId) = 0;
    // The agenda on a day ("Mostra in Agenda").
    virtual void showAgendaDay(const QDate &day) = 0;
    // "Mostra Appuntamenti" of the searches.
    virtual void listAppointmentsOfListing(int listingId) = 0;
    virtual void listAppointmentsOfRequest(int requestId) = 0;
    virtual void listAppointmentsOfClient(int clientId) = 0;
};

} // namespace desk::common
