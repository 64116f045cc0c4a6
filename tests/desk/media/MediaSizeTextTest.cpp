// The display texts of the photo grid's size columns.
#include "desk/media/MediaSizeText.h"

#include <gtest/gtest.h>

using desk::media::MediaSizeText;

// Each size is a QVariant so that a null QVariant can stand for an unset size, which must give an
// empty text, not "0,00". Bytes become whole kilobytes, dropping the remainder: 245760 / 1024 =
// 240 gives "240,00", 1023 gives "0,00" and 1025 gives "1,00".
TEST(MediaSizeText, ShowsBytesAsWholeKilobytesInTheItalianFormat)
{
    const struct {
        QVariant bytes;
        const char *expected;
    } cases[] = {
        {245760, "240,00"}, {1048576, "1.024,00"},        {1023, "0,00"},   {1025, "1,00"},
        {-1, "0,00"}, // the file was missing when chosen
        {0, "0,00"},        {2147483647, "2.097.151,00"}, {QVariant(), ""},
    };
    // The failure message prints the bytes as a number; a null QVariant prints as 0.
    for (const auto &c : cases)
        EXPECT_EQ(MediaSizeText::kilobytes(c.bytes), QString::fromUtf8(c.expected))
            << c.bytes.toLongLong();
}

TEST(MediaSizeText, ShowsPixelsWithThousandsSeparators)
{
    // 1920 takes a dot as the thousands separator and 480 needs none, while a null QVariant gives
    // a null QString.
    EXPECT_EQ(MediaSizeText::pixels(1920), QStringLiteral("1.920"));
    EXPECT_EQ(MediaSizeText::pixels(480), QStringLiteral("480"));
    EXPECT_EQ(MediaSizeText::pixels(QVariant()), QString());
}
