/*
 * Forwards both calls to the shared registry for listing saves. notify hands every receiver of the
 * role the saved listing's ID.
 */
#include "desk/common/ListingSaveReceivers.h"

namespace desk::common {

namespace {

using Registry = SaveReceiverRegistry<ListingSaveReceiver, ListingSaveReceivers::Role>;

} // namespace

bool ListingSaveReceivers::isOpen(Role role)
{
    return Registry::isOpen(role);
}

void ListingSaveReceivers::notify(Role role, int listingId)
{
    Registry::notify(&role, [listingId](ListingSaveReceiver &r) { r.listingSaved(listingId); });
}

} // namespace desk::common
