#pragma once

#include "outbound/messaging/SendLog.h"

#include "platform/net/MailMessage.h"
#include "platform/net/TSms.h"

#include <QString>

namespace outbound::messaging {

// One message of a sending run, as a window prepares it from one selected row.
struct OutgoingMessage {
    int rowId = 0;   // the grid row's record, deselected once its message has gone
    QString refusal; // not empty: not sent (no address, an address not valid ...); shown
    platform::net::MailMessage mail; // e-mail and SMS by e-mail
    platform::net::TSms sms;         // SMS through the gateway
    QString photoPath;               // e-mail: the listing's photo file, attached prepared
    SendLogEntry log;                // what RICHIESTE_EMAIL records when it has gone
};

} // namespace outbound::messaging
