/*
 * Turns commands into request bytes and reply bytes into a code and a text, apart from any socket.
 * commandKind and commandField read a command text, and requestLine encodes it to Windows-1252,
 * scrambles it and wraps it in Base64 with CR LF. parseReply splits a received reply, and the two
 * length helpers frame a file's size.
 */
#include "platform/exchange/ExchangeWire.h"

#include "platform/exchange/Scrambler.h"
#include "platform/text/Cp1252.h"

#include <QStringList>
#include <QtEndian>

namespace platform::exchange {

CommandKind commandKind(const QString &command)
{
    if (command.startsWith(QLatin1String("RiceviFile")))
        return CommandKind::ReceiveFile;
    if (command.startsWith(QLatin1String("SendFile")))
        return CommandKind::SendFile;
    return CommandKind::Ordinary;
}

QString commandField(const QString &command, int n)
{
    if (n < 1)
        return QString();
    const QStringList fields = command.split(QLatin1Char('|'));
    // Example: "RiceviFile|a|b|" splits into four fields, the last one empty, so n = 2 gives "a"
    // and n = 5 gives an empty string.
    return n <= fields.size() ? fields.at(n - 1) : QString();
}

QByteArray requestLine(const QString &command, quint16 scrambleKey)
{
    const QByteArray bytes = text::encodeCp1252(command);
    return scrambleText(bytes, scrambleKey).toBase64() + "\r\n";
}

ExchangeReply parseReply(const QByteArray &reply)
{
    QByteArray bytes = reply;
    if (bytes.endsWith(kReplyEnd))
        bytes.chop(1);
    ExchangeReply parsed;
    const qsizetype bar = bytes.indexOf('|');
    if (bar < 0) {
        parsed.text = text::decodeCp1252(bytes);
        return parsed;
    }
    bool ok = false;
    const int code = bytes.left(bar).toInt(&ok, 10);
    parsed.code = ok ? code : -1;
    parsed.text = text::decodeCp1252(bytes.mid(bar + 1));
    return parsed;
}

QByteArray lengthPrefix(quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    // Most significant byte first: a length of 258 becomes the bytes 00 00 01 02.
    qToBigEndian(length, bytes.data());
    return bytes;
}

quint32 readLengthPrefix(const QByteArray &fourBytes)
{
    Q_ASSERT(fourBytes.size() >= 4);
    return qFromBigEndian<quint32>(fourBytes.constData());
}

} // namespace platform::exchange
