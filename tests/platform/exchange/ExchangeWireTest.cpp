/*
 * Tests the exchange wire helpers: splitting a reply's bytes into a numeric code and Windows-1252
 * text, reading fields and kinds from command text, building a request line as Base64 of scrambled
 * bytes, and the 4-byte length prefix. Each test calls the helpers directly on fixed inputs, and
 * the request-line tests use the build's scramble key.
 */
#include "platform/exchange/ExchangeWire.h"
#include "platform/exchange/Scrambler.h"
#include "platform/text/Cp1252.h"

#include "BuildSettings.h"

#include <gtest/gtest.h>

using namespace platform::exchange;

namespace {

struct ReplyCase {
    const char *name;
    QByteArray bytes; // the lines joined with CR LF, as the client hands them over
    int code;
    QString text;
};

TEST(ExchangeWire, RepliesSplitIntoCodeAndText)
{
    // The code is what comes before the first bar, and the text is everything after it, so later
    // bars stay in the text. A missing bar or a non-numeric code gives -1 while the text is still
    // kept, the trailing 0xF0 end byte is optional, and CR LF inside the text survives.
    const ReplyCase cases[] = {
        {"one line", "0|1.2.3\xF0", 0, QStringLiteral("1.2.3")},
        {"several lines", "0|a\r\nb\r\nc\xF0", 0, QStringLiteral("a\r\nb\r\nc")},
        {"empty text", "0|\xF0", 0, QString()},
        {"lone end byte", "\xF0", -1, QString()},
        {"no bar", "abc\xF0", -1, QStringLiteral("abc")},
        {"code not a number", "x|y\xF0", -1, QStringLiteral("y")},
        {"server code", "12|Errore\xF0", 12, QStringLiteral("Errore")},
        {"negative code", "-3|no\xF0", -3, QStringLiteral("no")},
        {"bars in the text", "0|a|b|\xF0", 0, QStringLiteral("a|b|")},
        {"Windows-1252 text", "0|perch\xE8 \x80\xF0", 0, QStringLiteral("perchè €")},
        {"without the end byte", "0|x", 0, QStringLiteral("x")},
    };
    for (const ReplyCase &c : cases) {
        const ExchangeReply reply = parseReply(c.bytes);
        EXPECT_EQ(reply.code, c.code) << c.name;
        EXPECT_EQ(reply.text, c.text) << c.name;
    }
}

TEST(ExchangeWire, FieldsSplitAtEverySingleBar)
{
    // The name counts as field 1, so field 2 is the first one after it. The "||" makes field 3
    // empty, and field 0 or a field past the end is also empty.
    const QString command = QStringLiteral("RiceviFile|server||local|");
    EXPECT_EQ(commandName(command), QStringLiteral("RiceviFile"));
    EXPECT_EQ(commandField(command, 2), QStringLiteral("server"));
    EXPECT_EQ(commandField(command, 3), QString());
    EXPECT_EQ(commandField(command, 4), QStringLiteral("local"));
    EXPECT_EQ(commandField(command, 5), QString());
    EXPECT_EQ(commandField(command, 9), QString());
    EXPECT_EQ(commandField(command, 0), QString());
}

TEST(ExchangeWire, CommandKindsAreToldByTheStartOfTheText)
{
    // The kind is told by a case-sensitive prefix: "SendFileX" still counts as SendFile, while
    // lowercase "ricevifile" is ordinary.
    EXPECT_EQ(commandKind(QStringLiteral("RiceviFile|a|b|")), CommandKind::ReceiveFile);
    EXPECT_EQ(commandKind(QStringLiteral("SendFile|a|b|")), CommandKind::SendFile);
    EXPECT_EQ(commandKind(QStringLiteral("SendFileX|a|b|")), CommandKind::SendFile);
    EXPECT_EQ(commandKind(QStringLiteral("ricevifile|a|b|")), CommandKind::Ordinary);
    EXPECT_EQ(commandKind(QStringLiteral("VersioneCorrente|1|")), CommandKind::Ordinary);
}

TEST(ExchangeWire, RequestLineIsBase64OfTheScrambledBytes)
{
    const QString command = QStringLiteral("LoginAgenzia|rossi§città|");
    const QByteArray line = requestLine(command, build::scrambleKey);
    ASSERT_TRUE(line.endsWith("\r\n"));
    const QByteArray base64 = line.chopped(2);
    EXPECT_FALSE(base64.contains('\n'));
    const QByteArray scrambled = QByteArray::fromBase64(base64);
    // The scrambled bytes must differ from the plain encoding, yet unscrambling and decoding must
    // give back the command exactly, including § and à.
    EXPECT_NE(scrambled, platform::text::encodeCp1252(command));
    EXPECT_EQ(platform::text::decodeCp1252(unscrambleText(scrambled, build::scrambleKey)), command);
}

TEST(ExchangeWire, RequestLineRefusesTextOutsideWindows1252)
{
    // Ł is outside Windows-1252, so the encoding step throws instead of substituting a character.
    EXPECT_THROW(requestLine(QStringLiteral("LoginAgenzia|Łódź|"), build::scrambleKey),
                 platform::text::EncodingError);
}

TEST(ExchangeWire, LengthPrefixIsBigEndian)
{
    // Most significant byte first: 0x01020304 becomes 01 02 03 04, and FF 00 00 10 reads back as
    // 0xFF000010.
    EXPECT_EQ(lengthPrefix(0x01020304u), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(readLengthPrefix(QByteArray("\xFF\x00\x00\x10", 4)), 0xFF000010u);
}

} // namespace
