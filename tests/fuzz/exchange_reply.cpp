// The exchange server's reply to an ordinary command: any bytes give a code and a text, and a
// reply written back from what was read reads the same again.
#include "FuzzCheck.h"

#include "platform/exchange/ExchangeWire.h"
#include "platform/text/Cp1252.h"

using namespace platform::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    const ExchangeReply parsed = parseReply(reply);

    // The text is the reply's own bytes after the first "|", without the end byte.
    QByteArray body = reply;
    if (body.endsWith(kReplyEnd))
        body.chop(1);
    const qsizetype bar = body.indexOf('|');
    FUZZ_CHECK(platform::text::encodeCp1252(parsed.text) == (bar < 0 ? body : body.mid(bar + 1)));
    if (bar < 0)
        FUZZ_CHECK(parsed.code == -1);

    // Written back as the server writes it, the reply reads as it did.
    if (parsed.code != -1) {
        const QByteArray again = QByteArray::number(parsed.code) + '|' +
                                 platform::text::encodeCp1252(parsed.text) + kReplyEnd;
        const ExchangeReply reread = parseReply(again);
        FUZZ_CHECK(reread.code == parsed.code);
        FUZZ_CHECK(reread.text == parsed.text);
    }
    return 0;
}
