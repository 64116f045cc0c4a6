/*
 * Keeps each editor link as a function-local static, built on first use and replaced whenever its
 * setter runs. The getters return a reference to that static, which holds an empty std::function
 * until its setter has been called.
 */
#include "desk/listings/ListingEditorLinks.h"

namespace desk::listings {

namespace {

ListingEditorLinks::ClientPicker &pickerSlot()
{
    static ListingEditorLinks::ClientPicker picker;
    return picker;
}

ListingEditorLinks::RequestMatchViewer &viewerSlot()
{
    static ListingEditorLinks::RequestMatchViewer viewer;
    return viewer;
}

} // namespace

void ListingEditorLinks::setClientPicker(ClientPicker picker)
{
    pickerSlot() = std::move(picker);
}

const ListingEditorLinks::ClientPicker &ListingEditorLinks::clientPicker()
{
    return pickerSlot();
}

void ListingEditorLinks::setRequestMatchViewer(RequestMatchViewer viewer)
{
    viewerSlot() = std::move(viewer);
}

const ListingEditorLinks::RequestMatchViewer &ListingEditorLinks::requestMatchViewer()
{
    return viewerSlot();
}

} // namespace desk::listings
