#pragma once

namespace desk::common {
struct ClientSaveNotice;
}

namespace desk::searches {

// What the data module and the open windows hear after an editor has saved a record and
// committed it: one step a kind of save, each in its one order, which the editors call and
// nothing else after a save. The windows that follow saves register with the save-receiver
// registries of desk/common (ListingSaveReceivers, RequestSaveReceivers, ClientSaveReceivers)
// and the step calls them by role; the data module is the main window's
// (MainWindowServices::dataModule()), left out while there is none. GUI thread only.
//
// Each order is fixed, and the editors' tests check it: a window told later sees the data
// module's tables as the earlier parts have left them (refreshed, or closed to be recomputed).
class SavedRecords {
public:
    // The listing editor's save, in this order: RefreshListingRow of the data module; the
    // listing search's RefreshListingSearch; the request search closes (its match columns are
    // out of date); MemTableRichieste is closed (its matches are recomputed at its next
    // opening); the client search reloads its rows; the magazine-sending window reloads its
    // queue. Each part that fails is shown in the error box and the others still run: the
    // save is stored.
    static void listingSaved(int listingId);

    // The request editor's save, in this order: MemTableAnnunci is closed (the listings'
    // matches are recomputed at its next opening); RefreshRequestRow of the data module; the
    // request search's RefreshRequestSearch; the listing search closes. Failures as in
    // listingSaved.
    static void requestSaved(int requestId);

    // The client editor's save: every open form that follows clients hears of it, in the order
    // of ClientSaveReceiver's roles (the client search, the request editor, the request search,
    // the listing editor, the listing search). True when the save inserted the client while a
    // request or listing editor was open (found before any form hears of it): that editor now
    // selects it, and the client editor takes its ID and closes.
    static bool clientSaved(const common::ClientSaveNotice &notice);

    // The client and request made from a listing appointment, after their commit, in this
    // order: the request joins the appointment the agenda prepares; RefreshListingRow of the
    // listing (the new request matches it); the listing search, then the request search close
    // (their rows and matches no longer hold); MemTableAnnunci is closed; RefreshRequestRow of
    // the new request. A failure ends the step there and reaches the caller.
    static void requestMadeFromListing(int listingId, int requestId);
};

} // namespace desk::searches
