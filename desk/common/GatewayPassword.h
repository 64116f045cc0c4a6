#pragma once

#include <QString>

namespace desk::common {

// OPZIONI.SMS_ACCOUNT holds the plain account of the e-mail-to-SMS route (SMS_TIPO 0) or
// the password of the HTTP gateway (SMS_TIPO 1). As a gateway password it is kept at rest
// in the stored-password form (StoredPassword.h) behind the mark "{S}", which no plain value
// of the column carries; a value stored as typed by earlier versions (no mark) is read as it
// stands. The options window writes it, the sending windows and the client search read it.
inline constexpr const char *kGatewayPasswordMark = "{S}";

// The stored form of a gateway password: the mark and the stored-password text; an empty
// password stays empty. Throws platform::text::EncodingError as toStoredPassword().
QString toStoredGatewayPassword(const QString &plain);

// The gateway password that SMS_ACCOUNT holds (a marked stored form, or a plain old value).
// A marked value that is not readable gives an empty password. Never throws.
QString gatewayPasswordFromStored(const QString &stored);

} // namespace desk::common
