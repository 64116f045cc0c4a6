#pragma once

#include "platform/net/TSmsResponse.h"

#include <QStringList>

namespace platform::net {

// Reading the SMS gateway's reply pages: the useful text stands between "<BODY>" + CR LF
// and CR LF + "</BODY>" (exact case); a page without both tags is a reply with code "00".
//
// One line: "CODE [VALUE [TEXT...]]" separated by blanks: the code, then the value when it
// is a whole number, then any free text (the words joined by single blanks). A success code
// ("01") whose value is not a number cannot be trusted and throws std::runtime_error, as does
// a value too large. Other codes may be followed directly by free text ("99 Login errato").
//
// Several lines: the first is "CODE COUNT", then COUNT lines of TAB-separated date, time,
// sender and text; a line with another number of fields gives an empty message. Dates are
// read as "yyyy-MM-dd" or "dd-MM-yyyy" (also with "/"), times as "HH:mm" or "HH:mm:ss",
// whatever the user's locale; a date that reads as neither leaves the message's time
// invalid. A count that is not a number, or larger than the lines present, throws.
// messagesRead tells the caller that the messages must be acknowledged.
TSmsResponse parseGatewayReply(const QByteArray &reply, bool *messagesRead = nullptr);

// The pieces of `text` between occurrences of `delimiter`, in order: empty pieces between
// two delimiters or before the first are kept, the piece after the last one only when it is
// not empty; a text without the delimiter is one piece, an empty text none.
QStringList splitByDelimiter(const QString &text, const QString &delimiter);

} // namespace platform::net
