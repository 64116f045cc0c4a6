// The Windows-1252 codec: every byte string decodes and encodes back to itself; a text
// encodes exactly when the codec says it can, decodes back to itself when it does, and the
// position reported for a refusal is the first character the code page lacks.
#include "FuzzCheck.h"

#include "platform/text/Cp1252.h"

using namespace platform::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = decodeCp1252(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(isCp1252Text(decoded));
    FUZZ_CHECK(encodeCp1252(decoded) == bytes);

    // The same bytes as UTF-16 code units.
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])));
    QByteArray out;
    qsizetype bad = -1;
    const bool ok = tryEncodeCp1252(text, &out, &bad);
    FUZZ_CHECK(ok == isCp1252Text(text));
    if (ok) {
        FUZZ_CHECK(out.size() == text.size());
        FUZZ_CHECK(decodeCp1252(out) == text);
        FUZZ_CHECK(encodeCp1252(text) == out);
    } else {
        FUZZ_CHECK(bad >= 0 && bad < text.size());
        FUZZ_CHECK(isCp1252Text(text.left(bad)));
        FUZZ_CHECK(!isCp1252Text(text.mid(bad, 1)));
        try {
            encodeCp1252(text);
            FUZZ_CHECK(false);
        } catch (const EncodingError &error) {
            FUZZ_CHECK(error.position() == bad);
            FUZZ_CHECK(!error.message().isEmpty());
        }
    }
    return 0;
}
