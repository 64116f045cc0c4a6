#pragma once

namespace desk::common {

// A form that follows the listing editor's saves. The listing search, the request search, the
// client search and the magazine sending form implement it and register while they are open
// (ListingSaveReceivers). After a save has been committed the one step of listing saves calls
// them in the order of their roles, with the data module's parts between them
// (desk::searches::SavedRecords::listingSaved).
class ListingSaveReceiver {
public:
    enum class Role {
        ListingSearch,   // RefreshListingSearch
        RequestSearch,   // closes itself: its match columns are out of date
        ClientSearch,    // reloads its rows (EditChange with no sender)
        MagazineSending, // ReloadMagazineQueue
    };

    virtual ~ListingSaveReceiver() = default;
    virtual void listingSaved(int listingId) = 0;
};

} // namespace desk::common
