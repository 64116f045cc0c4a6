#pragma once

#include <QString>

namespace platform::net {

// The two forms of a client's phone for SMS. Both are empty when the phone holds no digit:
// such a phone counts as missing, so that no SMS ever goes to "39" or to "@domain".

// The e-mail-to-SMS address: the phone's digits (everything else dropped), "@" and the
// provider's mail domain ("333/1234567" gives "3331234567@domain").
QString smsMailAddress(const QString &phone, const QString &domain);

// The number for the HTTP gateway, always with its country code: a phone written with a
// leading "+" or "00" already has one and gives the digits after that prefix; any other
// phone is Italian and gets "39" in front of its digits ("333 123 4567" gives
// "393331234567", "+41 79 123 45 67" and "0041 79 123 45 67" give "41791234567").
QString internationalSmsNumber(const QString &phone);

} // namespace platform::net
