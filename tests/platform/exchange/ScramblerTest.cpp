#include "platform/exchange/Scrambler.h"

#include "BuildSettings.h"

#include <gtest/gtest.h>

#include <random>

using platform::exchange::scrambleText;
using platform::exchange::unscrambleText;

namespace {

const quint16 kKeys[] = {0x0000, 0x0001, 0x00FF, 0x8000, build::scrambleKey, 0xFFFF};

QByteArray noise(qsizetype size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

} // namespace

TEST(Scrambler, UnscrambleUndoesScrambleForEveryLengthAndKey)
{
    for (quint16 key : kKeys) {
        for (qsizetype length = 0; length <= 600; ++length) {
            const QByteArray plain = noise(length, unsigned(length) * 7919u + key);
            const QByteArray scrambled = scrambleText(plain, key);
            ASSERT_EQ(scrambled.size(), plain.size()) << "key " << key << " length " << length;
            ASSERT_EQ(unscrambleText(scrambled, key), plain)
                << "key " << key << " length " << length;
        }
    }
}

TEST(Scrambler, MultiplesOf256BytesComeOutUnchanged)
{
    for (quint16 key : kKeys) {
        for (qsizetype length : {256, 512}) {
            const QByteArray plain = noise(length, key);
            EXPECT_EQ(scrambleText(plain, key), plain) << "key " << key;
            EXPECT_EQ(unscrambleText(plain, key), plain) << "key " << key;
        }
    }
}

TEST(Scrambler, OnlyLengthMod256LeadingBytesAreTransformed)
{
    for (quint16 key : kKeys) {
        // 257 bytes: one byte transformed, XORed with the key's high byte.
        const QByteArray plain257 = noise(257, key + 1u);
        const QByteArray out257 = scrambleText(plain257, key);
        EXPECT_EQ(quint8(out257.at(0)), quint8(plain257.at(0)) ^ quint8(key >> 8));
        EXPECT_EQ(out257.mid(1), plain257.mid(1)) << "key " << key;

        // 300 bytes: the first 44 come out as a 44-byte text would, the rest unchanged.
        const QByteArray plain300 = noise(300, key + 2u);
        const QByteArray out300 = scrambleText(plain300, key);
        EXPECT_EQ(out300.left(44), scrambleText(plain300.left(44), key)) << "key " << key;
        EXPECT_NE(out300.left(44), plain300.left(44)) << "key " << key;
        EXPECT_EQ(out300.mid(44), plain300.mid(44)) << "key " << key;
    }
}

// Pins the build's key and constants, which the exchange server and every stored password
// share: changing any of them must break this test. Key 48271 = 0xBC8F, A = 52845,
// B = 22719, input "Zelk" = 5A 65 6C 6B; next state = (A - (state + out) * B) mod 65536:
//   state BC8F: 5A ^ BC = E6; (52845 - (48271 + 230) * 22719) mod 65536 = 15394 = 3C22
//   state 3C22: 65 ^ 3C = 59; (52845 - (15394 +  89) * 22719) mod 65536 = 26280 = 66A8
//   state 66A8: 6C ^ 66 = 0A; (52845 - (26280 +  10) * 22719) mod 65536 = 65439 = FF9F
//   state FF9F: 6B ^ FF = 94
TEST(Scrambler, BuildKeyAndConstantsGiveTheKnownBytes)
{
    ASSERT_EQ(build::scrambleKey, 48271);
    const QByteArray scrambled = QByteArray::fromHex("E6590A94");
    EXPECT_EQ(scrambleText("Zelk", build::scrambleKey).toHex(), scrambled.toHex());
    EXPECT_EQ(unscrambleText(scrambled, build::scrambleKey), QByteArray("Zelk"));
}
