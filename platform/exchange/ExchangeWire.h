#pragma once

#include "platform/exchange/ExchangeReply.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform::exchange {

// The bytes the desk and the exchange server exchange, apart from the socket.
//
// A command is a text of fields separated by "|", the first being the command's name,
// normally ended by "|" («LeggiAggiornamentiDB|12|»). It travels as one request line: Base64
// (standard alphabet, "=" fill, no line breaks) of the scrambled Windows-1252 bytes, then
// CR LF. The reply of an ordinary command is one or more lines, each ended by LF (a CR before
// the LF is dropped); the first line whose last byte is 0xF0 ends it. Joined with CR LF, the
// lines read: code, "|", reply text, 0xF0. Files travel as a 32-bit big-endian length and
// that many bytes of a zlib stream.

// The byte that ends a reply.
inline constexpr char kReplyEnd = char(0xF0);
// The longest reply line the client accepts (without its line end); a longer one is an error.
inline constexpr qsizetype kMaxReplyLine = 16384;

enum class CommandKind {
    Ordinary,
    ReceiveFile, // "RiceviFile|server file|local file|": a file from the server
    SendFile,    // "SendFile|local file|server file|": a file to the server
};

// Told by the start of the command text, letter case included, as the server tells them.
CommandKind commandKind(const QString &command);

// Field n (from 1) of the command, split at every single "|" (two in a row enclose an empty
// field); empty when there is no such field.
QString commandField(const QString &command, int n);
inline QString commandName(const QString &command)
{
    return commandField(command, 1);
}

// The request line of the command, CR LF included. Throws platform::text::EncodingError when
// the command holds a character outside Windows-1252.
QByteArray requestLine(const QString &command, quint16 scrambleKey);

// The code and the text of a reply: the lines joined with CR LF, with or without the final
// 0xF0. The code is the text before the first "|" read as a decimal integer, -1 when there is
// no "|" or that text is no integer; the text is what follows the first "|", or the whole
// reply when there is none.
ExchangeReply parseReply(const QByteArray &reply);

// The 32-bit big-endian length that comes before a file's bytes.
QByteArray lengthPrefix(quint32 length);
quint32 readLengthPrefix(const QByteArray &fourBytes);

} // namespace platform::exchange
