/*
 * Hands both calls to the shared SaveReceiverRegistry for client receivers and roles; notify
 * passes the notice to each receiver's clientSaved through a lambda.
 */
#include "desk/common/ClientSaveReceivers.h"

namespace desk::common {

namespace {

using Registry = SaveReceiverRegistry<ClientSaveReceiver, ClientSaveReceivers::Role>;

} // namespace

bool ClientSaveReceivers::isOpen(Role role)
{
    return Registry::isOpen(role);
}

void ClientSaveReceivers::notify(const ClientSaveNotice &notice)
{
    Registry::notify(nullptr, [&notice](ClientSaveReceiver &r) { r.clientSaved(notice); });
}

} // namespace desk::common
