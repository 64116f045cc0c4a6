// The MIME composer's inputs (addresses, names, subject, text, attachment name): a message is
// either refused with NetError::BadMessage or written as 7-bit lines each ended by CR LF,
// with no bare CR or LF and no control character, every recipient in its header, and a text
// part whose quoted-printable decodes back to the text (its line ends made CR LF).
#include "FuzzCheck.h"

#include "platform/net/MimeComposer.h"
#include "platform/net/NetError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace platform::net;

namespace {

// The composer folds its headers within 78 characters, but an address longer than a line
// cannot be broken; what every line keeps whatever the input is the wire's hard limit (a
// longer line is broken by the servers on the way), and the quoted-printable text's 76.
constexpr qsizetype kLine = 998;
constexpr qsizetype kQuotedPrintableLine = 76;

QByteArray decodeQuotedPrintable(const QByteArray &encoded)
{
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            out += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            bool ok = false;
            out += char(encoded.mid(i + 1, 2).toInt(&ok, 16));
            FUZZ_CHECK(ok);
            i += 2;
        }
    }
    return out;
}

MailAddress mailbox(fuzz::Input &in)
{
    MailAddress m;
    m.name = in.byte() & 1 ? in.text16() : in.latin1();
    m.address = in.byte() & 1 ? QString::fromLatin1(in.piece())
                              : QStringLiteral("agenzia%1@example.it").arg(in.byte());
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    fuzz::Input in(data, size);
    MailMessage message;
    const uint8_t shape = in.byte();
    message.from = mailbox(in);
    for (int n = shape & 3; n > 0; --n)
        message.to << mailbox(in);
    for (int n = (shape >> 2) & 1; n > 0; --n)
        message.cc << mailbox(in);
    message.subject = shape & 0x10 ? in.text16() : in.latin1();
    if (shape & 0x20) {
        const QString path = folder.filePath(QStringLiteral("allegato"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(in.piece());
        file.close();
        message.attachments << MailAttachment{path, in.text16()};
    }
    message.text = QString::fromUtf8(in.rest());

    QByteArray composed;
    try {
        composed = MimeComposer::compose(
            message, QDateTime(QDate(2026, 12, 16), QTime(9, 30), QTimeZone(3600)));
    } catch (const NetError &error) {
        FUZZ_CHECK(error.kind() == NetError::Kind::BadMessage);
        return 0;
    }

    FUZZ_CHECK(composed.endsWith("\r\n"));
    const QList<QByteArray> lines = composed.chopped(2).split('\n');
    bool inHeader = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            FUZZ_CHECK(line.endsWith('\r'));
            line.chop(1);
        }
        FUZZ_CHECK(!line.contains('\r'));
        for (const char c : line)
            FUZZ_CHECK((uchar(c) >= 0x20 && uchar(c) < 0x7F) || (c == '\t' && !inHeader));
        if (line.isEmpty())
            inHeader = false;
        FUZZ_CHECK(line.size() <= kLine);
    }

    const QByteArray head = composed.left(composed.indexOf("\r\n\r\n"));
    for (const MailAddress &m : message.to + message.cc + QList<MailAddress>{message.from})
        FUZZ_CHECK(head.contains(m.address.toLatin1()));

    if (message.attachments.isEmpty()) {
        const qsizetype start = composed.indexOf("quoted-printable\r\n\r\n");
        FUZZ_CHECK(start > 0);
        QString expected = message.text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QByteArray utf8 = expected.toUtf8().replace("\n", "\r\n");
        if (!utf8.endsWith("\r\n"))
            utf8 += "\r\n";
        const QByteArray text = composed.mid(start + 20);
        for (const QByteArray &line : text.split('\n'))
            FUZZ_CHECK(line.size() <= kQuotedPrintableLine + 1);
        FUZZ_CHECK(decodeQuotedPrintable(text) == utf8);
    }
    return 0;
}
