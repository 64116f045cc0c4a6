// The SMS gateway's reply pages: any bytes give a reply or a std::exception, never anything
// else; a page the gateway writes from values (one-line replies with code, value and text,
// multi-line replies with their messages) reads back as those values.
#include "FuzzCheck.h"

#include "platform/net/GatewayReply.h"

#include <QDateTime>

#include <exception>

using namespace platform::net;

namespace {

// Letters, digits and a few signs: the same bytes in every code page the gateway may use.
QString word(fuzz::Input &in)
{
    // The trailing NUL of the array is why the index takes sizeof minus one: the 67 letters,
    // digits and signs are the only characters picked, so a byte of 67 wraps back to 'A'.
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:+-";
    QString out;
    // The length runs from 1 to 12, so each word is one non-empty token with no blank, as a reply
    // code must be for the check on Code below.
    const int length = 1 + in.byte() % 12;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(kAlphabet[in.byte() % (sizeof kAlphabet - 1)]);
    return out;
}

QString words(fuzz::Input &in)
{
    QStringList out;
    // From zero to four words; zero gives an empty text, and the one-line page then leaves out the
    // blank before it.
    for (int n = in.byte() % 5; n > 0; --n)
        out << word(in);
    return out.join(QLatin1Char(' '));
}

QByteArray page(const QString &body)
{
    return "<HTML><BODY>\r\n" + body.toLatin1() + "\r\n</BODY></HTML>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static makes the variable set once, before the first QDateTime is built, so every run
    // reads the local dates below in the same zone.
    static const bool utc = qputenv("TZ", "UTC");
    (void)utc;
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        // Starting true means the check fails only when the parser itself reports the page as not
        // read yet still returns messages.
        bool read = true;
        const TSmsResponse response = parseGatewayReply(raw, &read);
        FUZZ_CHECK(!response.Code.contains(QLatin1Char(' ')));
        FUZZ_CHECK(read || response.Messages.isEmpty());
    } catch (const std::exception &error) {
        FUZZ_CHECK(error.what()[0] != '\0');
    }

    fuzz::Input in(data, size);
    const QString code = word(in);
    // The low 31 bits with a sign taken from one byte: u32 0x80000005 with an odd byte gives -5.
    // The smallest value is -2147483647, which QString::number writes and an int reads back.
    const int value = int(in.u32() & 0x7FFFFFFF) * ((in.byte() & 1) ? -1 : 1);
    const QString text = words(in);
    const TSmsResponse one =
        parseGatewayReply(page(code + QLatin1Char(' ') + QString::number(value) +
                               (text.isEmpty() ? QString() : QLatin1Char(' ') + text)));
    FUZZ_CHECK(one.Code == code && one.Value == value && one.Text == text);

    // From 0 to 3 messages; with 0 the page holds only "code 0", and the checks on the multi-line
    // reply are skipped.
    const int count = in.byte() % 4;
    QString body = code + QLatin1Char(' ') + QString::number(count);
    TSmsList sent;
    for (int i = 0; i < count; ++i) {
        TSms sms;
        // Capping the day at 28 makes every year and month pair a valid date, so SendTime is never
        // an invalid QDateTime.
        sms.SendTime =
            QDateTime(QDate(2000 + in.byte() % 100, 1 + in.byte() % 12, 1 + in.byte() % 28),
                      QTime(in.byte() % 24, in.byte() % 60, in.byte() % 60));
        sms.Sender = word(in);
        sms.Text = words(in);
        // Each message picks its own date form, so a single page can mix day-first and year-first
        // lines, and both must read back as the same SendTime.
        const bool dayFirst = in.byte() & 1;
        body += QLatin1String("\r\n") +
                sms.SendTime.toString(dayFirst ? QStringLiteral("dd/MM/yyyy")
                                               : QStringLiteral("yyyy-MM-dd")) +
                QLatin1Char('\t') + sms.SendTime.toString(QStringLiteral("HH:mm:ss")) +
                QLatin1Char('\t') + sms.Sender + QLatin1Char('\t') + sms.Text;
        sent << sms;
    }
    // Here it starts false, so the check below proves that the parser set it for a multi-line
    // reply.
    bool read = false;
    const TSmsResponse many = parseGatewayReply(page(body), &read);
    if (count > 0) {
        FUZZ_CHECK(read && many.Code == code && many.Messages.size() == count);
        for (int i = 0; i < count; ++i) {
            FUZZ_CHECK(many.Messages[i].Sender == sent[i].Sender);
            FUZZ_CHECK(many.Messages[i].Text == sent[i].Text);
            FUZZ_CHECK(many.Messages[i].SendTime == sent[i].SendTime);
        }
    }
    return 0;
}
