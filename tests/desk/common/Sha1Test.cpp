#include "desk/common/Sha1.h"

#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using desk::common::sha1Digest;
using desk::common::sha1Hex;

// Digests from FIPS 180-1 and, for the accented texts, of their Windows-1252 bytes
// (C0 for À): geocoding cache keys stored by earlier versions have this form.
TEST(Sha1, HexDigestOfTheWindows1252Bytes)
{
    const struct {
        const char16_t *text;
        const char *hex;
    } cases[] = {
        {u"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {u"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {u"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {u"CITTÀ", "1F599168177602A6EE380389F4E63564B6EBEFCA"},
        {u"VIA GARIBALDI 12, SAN DONÀ DI PIAVE, ITALIA",
         "9517E1707A5512A4C80386A225D4206E6F350B31"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(sha1Hex(text), QString::fromLatin1(c.hex)) << text.toStdString();
    }
}

TEST(Sha1, DigestOfBytes)
{
    const QByteArray million(1000000, 'a');
    EXPECT_EQ(sha1Digest(million).toHex(), QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f"));
    EXPECT_EQ(sha1Digest("abc").size(), 20);
}

TEST(Sha1, TextOutsideWindows1252IsRefused)
{
    EXPECT_THROW(sha1Hex(QStringLiteral("Αθήνα")), platform::text::EncodingError);
}
