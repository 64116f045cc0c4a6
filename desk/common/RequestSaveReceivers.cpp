/*
 * Forwards request saves to the generic registry, passing the role by address so that only
 * receivers of that role run.
 */
#include "desk/common/RequestSaveReceivers.h"

namespace desk::common {

namespace {

using Registry = SaveReceiverRegistry<RequestSaveReceiver, RequestSaveReceivers::Role>;

} // namespace

bool RequestSaveReceivers::isOpen(Role role)
{
    return Registry::isOpen(role);
}

void RequestSaveReceivers::notify(Role role, int requestId)
{
    Registry::notify(&role, [requestId](RequestSaveReceiver &r) { r.requestSaved(requestId); });
}

} // namespace desk::common
