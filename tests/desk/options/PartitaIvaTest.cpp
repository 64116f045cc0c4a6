#include "desk/options/PartitaIva.h"
#include "desk/options/OptionsChecks.h"

#include <gtest/gtest.h>

using desk::options::OptionsChecks;
using desk::options::PartitaIva;

namespace {

struct VatCase {
    const char *text;
    bool valid;
};

TEST(PartitaIva, ValidAndInvalidNumbers)
{
    const VatCase cases[] = {
        {"12345678903", true},  // 25 + 4 + 8 + 3 + 7 + 0 = 47: check digit 3
        {"12345678901", false}, // wrong check digit
        {"00743110157", true},  // a real number with leading zeros
        {"00000000019", false}, // 0+0+0+0+0+0+0+0+0 + 2*1 = 2 -> check 8, not 9
        {"00000000018", true},
        {"1234567890A", false}, // a letter
        {"12345A78903", false},
        {"1234567890", false},   // ten digits
        {"123456789033", false}, // twelve
        {"", false},
        {" 2345678903", false},
        {"１２３４５６７８９０３", false}, // digits outside ASCII
        {"00000000000", false},            // all zeros pass the sum but are no one's number
    };
    for (const VatCase &c : cases)
        EXPECT_EQ(PartitaIva::isValid(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(PartitaIva, PaddingToElevenDigits)
{
    EXPECT_EQ(PartitaIva::padded(QStringLiteral("743110157")), QStringLiteral("00743110157"));
    EXPECT_EQ(PartitaIva::padded(QStringLiteral("1234567890")), QStringLiteral("01234567890"));
    EXPECT_EQ(PartitaIva::padded(QStringLiteral("12345678903")), QStringLiteral("12345678903"));
    EXPECT_EQ(PartitaIva::padded(QStringLiteral("123456789033")), QStringLiteral("123456789033"));
    EXPECT_TRUE(PartitaIva::isValid(PartitaIva::padded(QStringLiteral("743110157"))));
    // "0" pads to the refused all-zero number.
    EXPECT_FALSE(PartitaIva::isValid(PartitaIva::padded(QStringLiteral("0"))));
}

TEST(OptionsChecks, WebSiteGetsHttpButAnEmptyOneStaysEmpty)
{
    EXPECT_EQ(OptionsChecks::webSite(QStringLiteral("www.agenzia.it")),
              QStringLiteral("http://www.agenzia.it"));
    EXPECT_EQ(OptionsChecks::webSite(QStringLiteral("https://agenzia.it")),
              QStringLiteral("https://agenzia.it"));
    EXPECT_EQ(OptionsChecks::webSite(QStringLiteral("HTTP://AGENZIA.IT")),
              QStringLiteral("HTTP://AGENZIA.IT"));
    // Regression: an empty web site became "http://".
    EXPECT_EQ(OptionsChecks::webSite(QString()), QString());
}

} // namespace
