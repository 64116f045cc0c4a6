#include "platform/net/MimeComposer.h"

#include "platform/net/NetError.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimeZone>

namespace platform::net {

namespace {

constexpr qsizetype kEncodedChunkBytes = 45; // 60 base64 characters per encoded word

[[noreturn]] void refuse(const QString &text)
{
    throw NetError(NetError::Kind::BadMessage, text);
}

bool isPlainAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray randomToken()
{
    QByteArray token;
    for (int i = 0; i < 4; ++i)
        token += QByteArray::number(QRandomGenerator::system()->generate(), 36);
    return token;
}

void checkMailbox(const MailAddress &mailbox, const char *role)
{
    if (!isValidMailAddress(mailbox.address))
        refuse(QStringLiteral("L'indirizzo EMail %1 \"%2\" non è valido.")
                   .arg(QString::fromLatin1(role), mailbox.address));
    if (!isValidHeaderText(mailbox.name))
        refuse(QStringLiteral("Il nome di %1 <%2> contiene un a capo o un carattere di "
                              "controllo.")
                   .arg(QString::fromLatin1(role), mailbox.address));
}

QByteArray mailbox(const MailAddress &mailbox)
{
    if (mailbox.name.isEmpty() || mailbox.name.compare(mailbox.address, Qt::CaseInsensitive) == 0)
        return mailbox.address.toLatin1();
    if (isPlainAscii(mailbox.name))
        return mailbox.headerText().toLatin1();
    return MimeComposer::encodeHeaderText(mailbox.name) + " <" + mailbox.address.toLatin1() + '>';
}

QByteArray mailboxList(const QList<MailAddress> &list)
{
    QByteArray out;
    for (const MailAddress &m : list) {
        if (!out.isEmpty())
            out += ",\r\n ";
        out += mailbox(m);
    }
    return out;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// A file name for the Content-Type and Content-Disposition parameters: quoted when plain
// ASCII, else RFC 2231 percent-encoded UTF-8.
QByteArray fileNameParameter(const char *parameter, const QString &name)
{
    if (isPlainAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        return QByteArray(parameter) + "=\"" + name.toLatin1() + '"';
    return QByteArray(parameter) + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

QByteArray normalisedLines(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.toUtf8();
}

QByteArray dateHeader(const QDateTime &date)
{
    // English names as the standard wants them, whatever the user's locale.
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    const QByteArray zone = (offset < 0 ? "-" : "+") +
                            QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0') +
                            QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    return c.toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss")).toLatin1() + ' ' + zone;
}

} // namespace

void MimeComposer::check(const MailMessage &message)
{
    checkMailbox(message.from, "del mittente");
    if (message.to.isEmpty())
        refuse(QStringLiteral("Il messaggio non ha destinatari."));
    for (const MailAddress &m : message.to)
        checkMailbox(m, "del destinatario");
    for (const MailAddress &m : message.cc)
        checkMailbox(m, "del destinatario in copia");
    if (!isValidHeaderText(message.subject))
        refuse(QStringLiteral("L'oggetto contiene un a capo o un carattere di controllo."));
}

QByteArray MimeComposer::encodeHeaderText(const QString &text)
{
    if (isPlainAscii(text) && text.size() <= 60)
        return text.toLatin1();
    // Encoded words of whole characters, one per line after the first.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = qMin(start + kEncodedChunkBytes, utf8.size());
        while (end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end; // never split a character
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

QByteArray MimeComposer::quotedPrintable(const QByteArray &utf8Text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QList<QByteArray> lines = utf8Text.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray &line = lines[l];
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool last = i == line.size() - 1;
            QByteArray piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            if (current.size() + piece.size() > 75) {
                out += current + "=\r\n";
                current.clear();
            }
            current += piece;
        }
        out += current;
        if (l < lines.size() - 1)
            out += "\r\n";
    }
    return out;
}

QByteArray MimeComposer::compose(const MailMessage &message, const QDateTime &date,
                                 const QByteArray &host)
{
    check(message);
    struct File {
        QByteArray data;
        QString name;
        QByteArray type;
    };
    QList<File> files;
    for (const MailAttachment &a : message.attachments) {
        QFile file(a.path);
        if (!file.open(QIODevice::ReadOnly))
            refuse(QStringLiteral("Impossibile leggere l'allegato %1.").arg(a.path));
        File f;
        f.data = file.readAll();
        f.name = a.fileName.isEmpty() ? QFileInfo(a.path).fileName() : a.fileName;
        f.type = QMimeDatabase().mimeTypeForFileNameAndData(f.name, f.data).name().toLatin1();
        files.append(f);
    }

    QByteArray head;
    head += "Date: " + dateHeader(date) + "\r\n";
    head += "From: " + mailbox(message.from) + "\r\n";
    head += "To: " + mailboxList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        head += "Cc: " + mailboxList(message.cc) + "\r\n";
    head += "Subject: " + encodeHeaderText(message.subject) + "\r\n";
    head += "Message-ID: <" + randomToken() + '@' + host + ">\r\n";
    head += "MIME-Version: 1.0\r\n";

    QByteArray text = quotedPrintable(normalisedLines(message.text));
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                text;
    if (files.isEmpty())
        return head + textPart;

    const QByteArray boundary = "=_zelk_" + randomToken();
    QByteArray body = head + "Content-Type: multipart/mixed; boundary=\"" + boundary +
                      "\"\r\n\r\n" + "This is a multi-part message in MIME format.\r\n";
    body += "--" + boundary + "\r\n" + textPart;
    for (const File &f : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Type: " + f.type + "; " + fileNameParameter("name", f.name) + "\r\n";
        body += "Content-Transfer-Encoding: base64\r\n";
        body += "Content-Disposition: attachment; " + fileNameParameter("filename", f.name) +
                "\r\n\r\n";
        body += base64Lines(f.data);
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace platform::net
