#pragma once

#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/SaveReceiverRegistry.h"

namespace desk::common {

// The open forms that follow listing saves. A form holds a Registration for as long as it is
// open (a member, so that it ends when the form is freed):
//
//   ListingSaveReceivers::Registration m_listingSaves{ListingSaveReceiver::Role::ClientSearch,
//                                                     this};
//
// GUI thread only.
class ListingSaveReceivers {
public:
    using Role = ListingSaveReceiver::Role;

    using Registration = SaveReceiverRegistry<ListingSaveReceiver, Role>::Registration;

    static bool isOpen(Role role);

    // Calls the receivers of one role (in the order they registered) that are still open
    // when their turn comes. A receiver that throws is reported in the error box and the
    // others still run: the save is already stored.
    static void notify(Role role, int listingId);
};

} // namespace desk::common
