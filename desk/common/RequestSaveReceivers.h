#pragma once

#include "desk/common/RequestSaveReceiver.h"
#include "desk/common/SaveReceiverRegistry.h"

namespace desk::common {

// The open forms that follow request saves. A form holds a Registration for as long as it is
// open (a member, so that it ends when the form is freed):
//
//   RequestSaveReceivers::Registration m_requestSaves{RequestSaveReceiver::Role::RequestSearch,
//                                                     this};
//
// GUI thread only.
class RequestSaveReceivers {
public:
    using Role = RequestSaveReceiver::Role;
    using Registration = SaveReceiverRegistry<RequestSaveReceiver, Role>::Registration;

    static bool isOpen(Role role);

    // Calls the receivers of one role (in the order they registered) that are still open
    // when their turn comes. A receiver that throws is reported in the error box and the
    // others still run: the save is already stored.
    static void notify(Role role, int requestId);
};

} // namespace desk::common
