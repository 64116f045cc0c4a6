/*
 * Checks the code-page conversion functions. Each round-trip row pairs text with its expected
 * bytes, and encoding and decoding must give each other back; every one of the 256 byte values
 * must survive a decode followed by an encode. Text holding a character outside the code page must
 * be refused by isCp1252Text, tryEncodeCp1252 and encodeCp1252 alike, all three reporting the same
 * position, and the thrown EncodingError's message must name the character and its U+ code.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

struct RoundTrip {
    const char16_t *text;
    QByteArray bytes;
};

class Cp1252RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Cp1252RoundTrip, EncodesToTheCodePageBytesAndBack)
{
    // Both directions are checked against the same row, so a row passes only if its characters map
    // one-to-one onto its bytes.
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(encodeCp1252(text), GetParam().bytes);
    EXPECT_EQ(decodeCp1252(GetParam().bytes), text);
}

INSTANTIATE_TEST_SUITE_P(
    ItalianText, Cp1252RoundTrip,
    ::testing::Values(
        RoundTrip{u"àèéìíòóùú", QByteArray("\xE0\xE8\xE9\xEC\xED\xF2\xF3\xF9\xFA")},
        RoundTrip{u"ÀÈÉÌÍÒÓÙÚ", QByteArray("\xC0\xC8\xC9\xCC\xCD\xD2\xD3\xD9\xDA")},
        RoundTrip{u"€ 1.250,00", QByteArray("\x80 1.250,00")},
        RoundTrip{u"‘a’ “b” – — … •", QByteArray("\x91"
                                                 "a\x92 \x93"
                                                 "b\x94 \x96 \x97 \x85 \x95")},
        RoundTrip{u"Œœ Šš Žž Ÿ ƒ ™ ˆ ˜ ‰ ‹› † ‡ ‚ „",
                  QByteArray("\x8C\x9C \x8A\x9A \x8E\x9E \x9F \x83 \x99 \x88 \x98 \x89 \x8B\x9B "
                             "\x86 \x87 \x82 \x84")},
        RoundTrip{u"D'ANGELO\r\n", QByteArray("D'ANGELO\r\n")}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(Cp1252, EveryByteRoundTripsThroughText)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Only the bytes must come back. The decoded text itself is not compared with anything.
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
}

struct Refused {
    const char16_t *text;
    qsizetype position;
};

class Cp1252Refuses : public ::testing::TestWithParam<Refused> {};

TEST_P(Cp1252Refuses, TextOutsideTheCodePageWithItsPosition)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_FALSE(isCp1252Text(text));
    // The output is seeded with a known value so the next checks can show that a refused encoding
    // writes nothing into it.
    QByteArray out("untouched");
    qsizetype bad = -1;
    EXPECT_FALSE(tryEncodeCp1252(text, &out, &bad));
    EXPECT_EQ(out, "untouched");
    // The position counts UTF-16 units before the first refused character. In "casa 🏠" the house
    // starts at index 5, after four letters and a blank.
    EXPECT_EQ(bad, GetParam().position);
    try {
        encodeCp1252(text);
        FAIL() << "expected an EncodingError";
    } catch (const EncodingError &e) {
        EXPECT_EQ(e.position(), GetParam().position);
        EXPECT_TRUE(e.message().contains(QStringLiteral("non può essere memorizzato")));
    }
}

INSTANTIATE_TEST_SUITE_P(Foreign, Cp1252Refuses,
                         ::testing::Values(Refused{u"Łódź", 0}, Refused{u"casa 🏠", 5},
                                           Refused{u"ab中", 2}, Refused{u"x\u2028", 1},
                                           Refused{u"Ā", 0}),
                         [](const auto &info) { return std::to_string(info.index); });

TEST(Cp1252, RefusalNamesTheCharacterAndItsCode)
{
    try {
        encodeCp1252(QStringLiteral("via Łask"));
        FAIL();
    } catch (const EncodingError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("«Ł»")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("U+0141")));
    }
}

} // namespace
