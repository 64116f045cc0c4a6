#pragma once

#include <QList>

#include <functional>

namespace desk::listings {

// The forms the listing editor opens that live in other parts of the program (or do not exist
// in this build). Each is installed once by the part that owns the form; a link that is not
// installed is skipped. GUI thread only.
class ListingEditorLinks {
public:
    // "Cerca Cliente": opens the client search in choosing mode (its pick button "Scegli
    // Cliente"); the pick comes back through ClientSaveReceiver-style selection on the editor.
    using ClientPicker = std::function<void()>;
    // "Mostra Incroci": the request match view is set in the data module's MemTableRichieste
    // (closed, view set, filter cleared); this opens the request search on it with the
    // listing's ID in the hidden panel's tag and its caption "Elenco Richieste incrociati su
    // Annuncio". The editor opens the table afterwards.
    using RequestMatchViewer = std::function<void(int listingId)>;

    static void setClientPicker(ClientPicker picker);
    static const ClientPicker &clientPicker();
    static void setRequestMatchViewer(RequestMatchViewer viewer);
    static const RequestMatchViewer &requestMatchViewer();
};

} // namespace desk::listings
