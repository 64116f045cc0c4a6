/*
 * Turns a MailMessage into the bytes of one mail. check() validates addresses, names and subject,
 * throwing through refuse(). compose() runs check(), reads every attachment into memory, then
 * builds the header lines with HeaderLine folding and appends either the lone text part or a
 * multipart/mixed body. The text goes through normalisedLines() and then quotedPrintable(), and
 * attachments go through base64Lines(). randomToken() feeds both the Message-ID and the boundary,
 * so two calls on the same message give different bytes.
 */
#include "platform/net/MimeComposer.h"

#include "platform/net/HeaderLine.h"
#include "platform/net/NetError.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimeZone>

namespace platform::net {

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw NetError(NetError::Kind::BadMessage, text);
}

// Four 32-bit system random values written in base 36 (digits and lowercase letters, at most 7
// each, since 36^7 exceeds 2^32) are joined: up to 28 characters, with no character that needs
// quoting.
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

// Each piece is a unit that HeaderLine may fold between, and the comma rides with the address so
// no line starts with it. A name that is empty or equal to the address, ignoring case, is dropped
// and the bare address is written.
void addMailbox(HeaderLine &line, const MailAddress &mailbox, bool last)
{
    const QByteArray address = mailbox.address.toLatin1();
    const QByteArray separator = last ? QByteArray() : QByteArrayLiteral(",");
    if (mailbox.name.isEmpty() || mailbox.name.compare(mailbox.address, Qt::CaseInsensitive) == 0) {
        line.piece(address + separator);
        return;
    }
    // The name as headerText() shows it: as it is, or quoted where the standard wants it.
    // One that a reader would take for encoded words is encoded itself (readers decode them
    // even inside quotes), and so is one too long for a line.
    const QString shown = mailbox.headerText().chopped(mailbox.address.size() + 3);
    if (HeaderLine::isPlainText(mailbox.name) && 1 + shown.size() <= HeaderLine::MaxLine)
        line.piece(shown.toLatin1());
    else
        line.phrase(mailbox.name);
    line.piece('<' + address + '>' + separator);
}

QByteArray mailboxHeader(const QByteArray &name, const QList<MailAddress> &list)
{
    HeaderLine line(name);
    for (qsizetype i = 0; i < list.size(); ++i)
        addMailbox(line, list.at(i), i == list.size() - 1);
    return line.bytes();
}

// Base64 in lines of 76 characters, each ending CR LF. 100 bytes encode to 136 characters, written
// as 76 and 60 plus two line ends, giving 140 bytes, exactly the reserve 136 + 2 + 2. Empty data
// gives no line at all.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// CR LF must become LF before lone CRs do, or each CR LF would turn into two breaks. The result
// has LF only, which is what quotedPrintable() splits on.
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
    // offsetFromUtc() is in seconds and is taken to minutes, then split into hours and minutes:
    // 7200 gives +0200, and -16200 gives -270 and so "-0430".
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

// Expects LF line ends. Each line is encoded alone and the lines are joined with CR LF, so a final
// LF yields an output ending in CR LF, and empty input yields empty output.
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
            // A space or tab is kept only when it is not last on its line, since trailing white
            // space may be stripped in transit: "a " becomes "a=20". Any other byte outside
            // printable ASCII, and '=' itself, becomes =XX: 'é' (C3 A9) becomes "=C3=A9".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            // A piece is never split: the line breaks before any piece that would take it past 75,
            // and the soft-break "=" brings it to at most 76.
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
    head += mailboxHeader("From", {message.from});
    head += mailboxHeader("To", message.to);
    if (!message.cc.isEmpty())
        head += mailboxHeader("Cc", message.cc);
    head += HeaderLine("Subject").text(message.subject).bytes();
    head += "Message-ID: <" + randomToken() + '@' + host + ">\r\n";
    head += "MIME-Version: 1.0\r\n";

    QByteArray text = quotedPrintable(normalisedLines(message.text));
    // An empty or unterminated text still gets a final CR LF, so the next boundary starts on its
    // own line.
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                text;
    if (files.isEmpty())
        return head + textPart;

    // Quoted-printable always follows '=' with two hex digits or a line end, and base64 has no
    // '_', so "=_" and hence this boundary cannot occur inside a part.
    const QByteArray boundary = "=_zelk_" + randomToken();
    QByteArray body = head +
                      HeaderLine("Content-Type")
                          .piece("multipart/mixed;")
                          .parameter("boundary", QString::fromLatin1(boundary))
                          .bytes() +
                      "\r\nThis is a multi-part message in MIME format.\r\n";
    body += "--" + boundary + "\r\n" + textPart;
    for (const File &f : files) {
        body += "--" + boundary + "\r\n";
        body += HeaderLine("Content-Type").piece(f.type + ';').parameter("name", f.name).bytes();
        body += "Content-Transfer-Encoding: base64\r\n";
        body += HeaderLine("Content-Disposition")
                    .piece("attachment;")
                    .parameter("filename", f.name)
                    .bytes() +
                "\r\n";
        body += base64Lines(f.data);
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace platform::net
