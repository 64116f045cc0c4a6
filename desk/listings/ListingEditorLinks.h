#pragma once

#include <QList>
#include <QString>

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
    // "Mostra Incroci" of the listing editor and of the listing search: the caller has set
    // the request match view in the data module's MemTableRichieste (closed, view set, filter
    // cleared); this opens the request search on it (default item MenuVaiallaRichiesta, the
    // caption given, PanelTop hidden with the listing's ID in its Tag, 0 for a listing not yet
    // saved), opens the table, applies the search's sort again and moves to the first row.
    using RequestMatchViewer = std::function<void(int listingId, const QString &caption)>;

    static void setClientPicker(ClientPicker picker);
    static const ClientPicker &clientPicker();
    static void setRequestMatchViewer(RequestMatchViewer viewer);
    static const RequestMatchViewer &requestMatchViewer();
};

} // namespace desk::listings
