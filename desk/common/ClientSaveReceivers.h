#pragma once

#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/SaveReceiverRegistry.h"

namespace desk::common {

// The forms now open that follow client saves. A form holds a Registration for as long as it
// is open (a member, so that it ends when the form is freed):
//
//   ClientSaveReceivers::Registration m_clientSaves{ClientSaveReceiver::Role::RequestEditor,
//                                                   this};
//
// GUI thread only.
class ClientSaveReceivers {
public:
    using Role = ClientSaveReceiver::Role;

    using Registration = SaveReceiverRegistry<ClientSaveReceiver, Role>::Registration;

    // Whether a form of that role is open.
    static bool isOpen(Role role);

    // Calls every registered receiver, in the order of the roles (forms of one role in the
    // order they registered). A receiver that throws is reported in the error box and the
    // others still run: the save they follow is already stored.
    static void notify(const ClientSaveNotice &notice);
};

} // namespace desk::common
