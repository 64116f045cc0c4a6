#pragma once

#include <QString>

#include <optional>

namespace desk::common {

// The form in which the system keeps every password at rest (Setup.ini [DB] Password,
// OPZIONI.PWD_INGRESSO, OPZIONI.SMTP_PWD, the publication window's remembered password):
// the Windows-1252 bytes of the password, scrambled with the build's key
// (platform/exchange/Scrambler.h), as standard Base64 with "=" padding and no line breaks. Values
// written by earlier versions of the program are in the same form and read back unchanged.

// Throws platform::text::EncodingError when the password holds a character that
// Windows-1252 cannot hold (it could not be read back as typed). An empty password gives an
// empty stored text.
QString toStoredPassword(const QString &plain);

// The password kept in `stored`, or no value when `stored` is not Base64 (a character
// outside the standard alphabet, misplaced padding, or a length no Base64 text can have).
// Missing trailing "=" are accepted. Blanks and line breaks around the value are ignored
// (CHAR columns come back padded with blanks). An empty stored text gives an empty
// password.
std::optional<QString> tryFromStoredPassword(const QString &stored);

// Like tryFromStoredPassword, but a value that is not Base64 gives an empty password: for
// callers that treat a damaged stored password as none at all. Never throws.
QString fromStoredPassword(const QString &stored);

} // namespace desk::common
