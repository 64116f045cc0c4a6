#pragma once

#include <functional>

namespace desk::common {

// The record editors' load operations, for the forms of every layer that open a record of
// another kind (a sent list opening the listing, the agenda opening a request ...). Each is
// installed once, when the program starts, by the layer that owns the editor; a form calls
// the opener and never links the editor's layer. An opener that is not installed does
// nothing and returns false. IDs are the records' own; 0 opens the editor on a new record.
// GUI thread only.
class RecordOpeners {
public:
    using Opener = std::function<void(int id)>;

    static void setListingEditor(Opener opener);
    static void setClientEditor(Opener opener);
    static void setRequestEditor(Opener opener);

    // EditListing, EditClient, EditRequest in their own windows.
    static bool editListing(int listingId);
    static bool editClient(int clientId);
    static bool editRequest(int requestId);
};

} // namespace desk::common
