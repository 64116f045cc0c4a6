#pragma once

#include "platform/net/TSms.h"

#include <QString>

namespace platform::net {

// A gateway reply as parsed: Code "00" until a reply was read (also after a failed
// exchange), "01" success, "99" wrong user name or password, anything else a gateway error;
// Value the number of a one-line reply (the credit of a credit query; for a sending, not 0
// means not forwarded); Text its free text; Messages the messages of a multi-line reply;
// ErrorText "Error: " + what ended the exchange, or "Warning: Ack to server error.".
struct TSmsResponse {
    QString Code = QStringLiteral("00");
    int Value = 0;
    QString Text;
    TSmsList Messages;
    QString ErrorText;
    // With code "00" and ErrorText: the gateway was never reached (no connection could be
    // made, its host is unknown or its address not valid), so nothing went.
    bool notReached = false;

    // Sent: code "01" and value 0.
    bool isSent() const { return Code == QLatin1String("01") && Value == 0; }
};

} // namespace platform::net
