/*
 * Keeps the two installed callbacks in one function-local static, which lives from first use to
 * program exit. Each setter replaces the stored callback; each getter returns a reference to it,
 * which stays empty until set.
 */
#include "desk/requests/RequestEditorLinks.h"

namespace desk::requests {

namespace {

struct Links {
    RequestEditorLinks::ClientPicker picker;
    RequestEditorLinks::ListingMatchViewer viewer;
};

Links &links()
{
    static Links installed;
    return installed;
}

} // namespace

void RequestEditorLinks::setClientPicker(ClientPicker picker)
{
    links().picker = std::move(picker);
}

const RequestEditorLinks::ClientPicker &RequestEditorLinks::clientPicker()
{
    return links().picker;
}

void RequestEditorLinks::setListingMatchViewer(ListingMatchViewer viewer)
{
    links().viewer = std::move(viewer);
}

const RequestEditorLinks::ListingMatchViewer &RequestEditorLinks::listingMatchViewer()
{
    return links().viewer;
}

} // namespace desk::requests
