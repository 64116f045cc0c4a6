#pragma once

namespace desk::common {

// A form that follows the request editor's saves. The request search and the listing search
// implement it and register while they are open (RequestSaveReceivers). After a save has been
// committed the one step of request saves calls them in the order of their roles, with the
// data module's parts before them (desk::searches::SavedRecords::requestSaved).
class RequestSaveReceiver {
public:
    enum class Role {
        RequestSearch, // RefreshRequestSearch
        ListingSearch, // closes itself: its match columns are out of date
    };

    virtual ~RequestSaveReceiver() = default;
    virtual void requestSaved(int requestId) = 0;
};

} // namespace desk::common
