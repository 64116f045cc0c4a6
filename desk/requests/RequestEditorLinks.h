#pragma once

#include <QString>

#include <functional>

namespace desk::requests {

// The forms the request editor opens that live in other parts of the program (or do not exist
// in this build). Each is installed once by the part that owns the form; the editor's button
// for a link that is not installed stays disabled. GUI thread only.
class RequestEditorLinks {
public:
    // "Cerca Cliente": opens the client search in choosing mode (its pick button "Scegli
    // Cliente"); the pick comes back through TFormInsVarRichieste::loadClientList() and
    // selectClient().
    using ClientPicker = std::function<void()>;
    // "Mostra Incroci" (and "Trova Veloce"): the listing match view is set in the data
    // module's MemTableAnnunci (closed, filter cleared, view of the matching listings); this
    // opens the listing search on it, with `caption` ("Elenco Annunci incrociati su
    // Richiesta") and the request's ID (0 for a request not saved yet) in the tag of its
    // hidden top panel. The editor opens the table afterwards.
    using ListingMatchViewer = std::function<void(int requestId, const QString &caption)>;

    static void setClientPicker(ClientPicker picker);
    static const ClientPicker &clientPicker();
    static void setListingMatchViewer(ListingMatchViewer viewer);
    static const ListingMatchViewer &listingMatchViewer();
};

} // namespace desk::requests
