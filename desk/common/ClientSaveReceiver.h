#pragma once

#include <QString>

namespace desk::common {

// What the client editor tells the other open forms after it has saved a client.
struct ClientSaveNotice {
    int clientId = 0;    // the client saved (for an insert, its new ID)
    QString description; // DESCR as saved
    bool inserted = false;
};

// A form that follows the client editor's saves: the client search, the request and listing
// editors and the request and listing searches implement it and register while they are open
// (ClientSaveReceivers). The one step of client saves (desk::searches::SavedRecords::
// clientSaved) calls them in the order of their roles below, each once per save, after the
// save has been committed.
class ClientSaveReceiver {
public:
    enum class Role {
        // Reloads its list keeping its sort, moves to the saved client (the row whose DESCR
        // equals the notice's description) and updates its buttons.
        ClientSearch,
        // Remembers its selected client, reloads its client list, then selects the notice's
        // client when its list is enabled (a new request) and runs its client click, or
        // selects the remembered client again when the list is locked (an existing request).
        RequestEditor,
        // Reloads its filter lists (RefreshRequestSearch).
        RequestSearch,
        // As the request editor, with the listing editor's client list.
        ListingEditor,
        // Reloads its filter lists (RefreshListingSearch).
        ListingSearch,
    };

    virtual ~ClientSaveReceiver() = default;
    virtual void clientSaved(const ClientSaveNotice &notice) = 0;
};

} // namespace desk::common
