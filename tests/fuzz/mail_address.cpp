// The mail-address check: an address it accepts holds one "@" between a local part and a
// domain, and no control character, blank, non-ASCII character or character that means
// something in a header or a mailto link; a name it lets into a header is exactly one with
// no control character, C1 included (one would start a header of its own); the header text of an
// accepted mailbox holds no line break.
#include "FuzzCheck.h"

#include "platform/net/MailAddress.h"

#include <QStringList>

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const QString name = in.byte() & 1 ? in.text16() : in.latin1();
    QString address;
    const QByteArray raw = in.rest();
    for (const char c : raw)
        address += QChar(char16_t(uchar(c) == 0xFF ? 0x2028 : uchar(c))); // a line separator too

    if (isValidMailAddress(address)) {
        FUZZ_CHECK(address.size() <= 254 && !address.startsWith(QLatin1Char('-')));
        FUZZ_CHECK(address.count(QLatin1Char('@')) == 1);
        const qsizetype at = address.indexOf(QLatin1Char('@'));
        FUZZ_CHECK(at > 0 && at < address.size() - 1);
        for (const QChar c : address) {
            FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7F);
            FUZZ_CHECK(!QStringLiteral("\"(),:;<>[\\]?&%#/").contains(c));
        }
        const QString domain = address.mid(at + 1);
        for (const QString &label : domain.split(QLatin1Char('.'))) {
            FUZZ_CHECK(!label.isEmpty() && !label.startsWith(QLatin1Char('-')) &&
                       !label.endsWith(QLatin1Char('-')));
        }
        if (isValidHeaderText(name)) {
            const QString shown = MailAddress{name, address}.headerText();
            FUZZ_CHECK(!shown.contains(QLatin1Char('\r')) && !shown.contains(QLatin1Char('\n')));
            FUZZ_CHECK(shown.endsWith(address) ||
                       shown.endsWith(QLatin1Char('<') + address + QLatin1Char('>')));
        }
    }
    bool control = false;
    for (const QChar c : name)
        control = control || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    FUZZ_CHECK(isValidHeaderText(name) == !control);
    return 0;
}
