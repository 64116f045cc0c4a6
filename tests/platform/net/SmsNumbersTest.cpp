/*
 * Checks that phone numbers become digit-only international SMS numbers and SMS mail addresses: a
 * local number gains 39, a '+' or '00' prefix keeps its own country code, separators drop out, and
 * input without any digits gives an empty result.
 */
#include "platform/net/SmsNumbers.h"

#include <gtest/gtest.h>

using platform::net::internationalSmsNumber;
using platform::net::smsMailAddress;

TEST(SmsNumbers, InternationalNumberTable)
{
    const struct {
        const char *phone;
        const char *number;
    } cases[] = {
        {"333 123 4567", "393331234567"},
        {"+41 79 123 45 67", "41791234567"},
        {"333.123-4567", "393331234567"},
        // Already international: no second country code (it used to give 3900393331234567).
        {"0039 333 1234567", "393331234567"},
        {"0041 79 123 45 67", "41791234567"},
        // No digits: no number at all, never a bare "39".
        {"", ""},
        {"n.d.", ""},
        {"+", ""},
    };
    // The phone is streamed on failure so the failing row is named.
    for (const auto &c : cases)
        EXPECT_EQ(internationalSmsNumber(QString::fromUtf8(c.phone)).toStdString(), c.number)
            << c.phone;
}

TEST(SmsNumbers, MailAddressIsDigitsAtDomainAndEmptyWithoutDigits)
{
    EXPECT_EQ(smsMailAddress(QStringLiteral("333/1234567"), QStringLiteral("sms.example.it")),
              QStringLiteral("3331234567@sms.example.it"));
    // Without digits no address is formed at all, not even one made of the domain alone.
    EXPECT_TRUE(smsMailAddress(QStringLiteral("---"), QStringLiteral("sms.example.it")).isEmpty());
}
