#pragma once

#include <QString>

namespace desk::common {

// OPZIONI.SMS_ACCOUNT holds the plain account of the e-mail-to-SMS route (SMS_TIPO 0) or the
// password of the HTTP gateway (SMS_TIPO 1). As a gateway password it is kept at rest as
// kGatewayPasswordMark followed by the stored-password form (StoredPassword.h), so that the
// column tells by itself which form it holds; a value without the mark is a password stored
// as typed by earlier versions, and it reads as it stands. The gateway itself receives the
// password as typed.
inline constexpr const char *kGatewayPasswordMark = "{zk}";

// The longest gateway password whose kept form fits the 64 characters of the column.
inline constexpr int kMaxGatewayPasswordLength = 45;

// The kept form of a gateway password; an empty password stays empty. Throws
// platform::text::EncodingError for a character that Windows-1252 cannot hold.
QString toStoredGatewayPassword(const QString &plain);

// The gateway password that the column's value holds: the stored form after the mark
// decoded, else the value itself (blanks at its end, from a padded column, dropped). A
// damaged value after the mark reads as an empty password. Never throws.
QString fromStoredGatewayPassword(const QString &stored);

} // namespace desk::common
