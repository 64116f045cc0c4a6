/*
 * Turns a raw gateway page into a TSmsResponse. The body between the tags is cut out, decoded from
 * Windows-1252 and split into CR LF lines. A single line gives a code, a value and free text.
 * Several lines give a code, a count and that many TAB-separated messages. malformed() and
 * number() turn text that cannot be trusted into std::runtime_error.
 */
#include "platform/net/GatewayReply.h"

#include "platform/text/Cp1252.h"

#include <QDateTime>

#include <stdexcept>

namespace platform::net {

namespace {

[[noreturn]] void malformed(const QString &text)
{
    throw std::runtime_error(
        QStringLiteral("Risposta del gateway SMS non valida: %1").arg(text).toStdString());
}

// Also fails on a number too large for int, since toInt() then reports failure.
int number(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        malformed(QStringLiteral("%1 \"%2\" non è un numero.")
                      .arg(QString::fromUtf8(what), text.left(40)));
    return value;
}

QDateTime receivedTime(QString date, const QString &time)
{
    // Slashes become hyphens first, so "05/03/2024" is tried as "05-03-2024". The four format
    // pairs are tried in order and the first valid parse wins. The format strings are fixed, so
    // the user's locale plays no part.
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (const char *dateFormat : {"yyyy-MM-dd", "dd-MM-yyyy"}) {
        for (const char *timeFormat : {"HH:mm:ss", "HH:mm"}) {
            const QDateTime parsed = QDateTime::fromString(
                date + QLatin1Char(' ') + time.trimmed(),
                QLatin1String(dateFormat) + QLatin1Char(' ') + QLatin1String(timeFormat));
            if (parsed.isValid())
                return parsed;
        }
    }
    return {};
}

} // namespace

QStringList splitByDelimiter(const QString &text, const QString &delimiter)
{
    QStringList pieces = text.split(delimiter);
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

TSmsResponse parseGatewayReply(const QByteArray &reply, bool *messagesRead)
{
    // Cleared first, so an early return or a throw leaves the caller seeing that no messages were
    // read.
    if (messagesRead)
        *messagesRead = false;
    TSmsResponse response;
    const qsizetype open = reply.indexOf("<BODY>");
    const qsizetype close = reply.indexOf("</BODY>");
    if (open < 0 || close < 0 || close - open - 10 < 0)
        return response;
    // The gateway writes its pages in its code page, Windows-1252 (the one its requests go in).
    const QString body = text::decodeCp1252(reply.mid(open + 8, close - open - 10));
    const QStringList lines = splitByDelimiter(body, QStringLiteral("\r\n"));
    if (lines.isEmpty())
        return response;

    const QStringList first = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (first.isEmpty())
        return response;
    if (lines.size() == 1) {
        const QString code = first.at(0);
        int value = 0;
        qsizetype textFrom = 1;
        // A second word that is not a number belongs to the text for other codes (value 0, text
        // from word 1). For "01" it makes number() throw.
        if (first.size() > 1) {
            bool ok = false;
            value = first.at(1).toInt(&ok);
            if (ok)
                textFrom = 2;
            else if (code == QLatin1String("01"))
                number(first.at(1), "il valore"); // throws
            else
                value = 0;
        }
        response.Code = code;
        response.Value = value;
        response.Text = first.mid(textFrom).join(QLatin1Char(' '));
        return response;
    }

    response.Code = first.at(0);
    const int count = first.size() > 1 ? number(first.at(1), "il numero dei messaggi") : 0;
    // Extra lines beyond the announced count are ignored. Fewer lines than announced throw before
    // any message is built.
    if (count < 0 || count > lines.size() - 1)
        malformed(QStringLiteral("annuncia %1 messaggi ma ne contiene %2.")
                      .arg(count)
                      .arg(lines.size() - 1));
    for (int i = 1; i <= count; ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        TSms sms;
        if (fields.size() == 4) {
            sms.SendTime = receivedTime(fields.at(0), fields.at(1));
            sms.Sender = fields.at(2);
            sms.Text = fields.at(3);
        }
        response.Messages.append(sms);
    }
    // Set only after every announced line became a message.
    if (messagesRead)
        *messagesRead = true;
    return response;
}

} // namespace platform::net
