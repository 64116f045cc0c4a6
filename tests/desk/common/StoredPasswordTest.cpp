/*
 * Checks the round trip between a plain password and the text kept in Setup.ini. toStoredPassword
 * gives padded Base64 on one line. tryFromStoredPassword gives no value for text that is not
 * Base64, and fromStoredPassword turns that into an empty password. A fixed stored form of
 * "masterkey" pins the scrambling that installed files hold.
 */
#include "desk/common/StoredPassword.h"

#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using desk::common::fromStoredPassword;
using desk::common::toStoredPassword;
using desk::common::tryFromStoredPassword;

TEST(StoredPassword, ReadsBackWhatItStores)
{
    // Covers empty, accented and euro-sign text, and lengths of 256 and 300 characters.
    const QString passwords[] = {
        QString(),
        QStringLiteral("masterkey"),
        QStringLiteral("Perché costa 5€?"),
        QStringLiteral("x").repeated(256), // stored unscrambled, read back all the same
        QStringLiteral("Ab1;").repeated(75),
    };
    for (const QString &plain : passwords) {
        const QString stored = toStoredPassword(plain);
        EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
        EXPECT_EQ(stored.size() % 4, 0) << qPrintable(stored); // padded Base64
        const std::optional<QString> back = tryFromStoredPassword(stored);
        ASSERT_TRUE(back.has_value()) << qPrintable(stored);
        EXPECT_EQ(*back, plain);
        // The plain form must agree with the optional form whenever that form has a value.
        EXPECT_EQ(fromStoredPassword(stored), plain);
    }
}

// Base64 of the scrambled bytes D1 E2 D4 07 E3 AC E7 4F D2 of "masterkey" with the build's
// key: a value that installed Setup.ini files hold and that must keep reading back.
TEST(StoredPassword, StoredFormOfAKnownPassword)
{
    EXPECT_EQ(toStoredPassword(QStringLiteral("masterkey")), QStringLiteral("0eLUB+Os50/S"));
    EXPECT_EQ(fromStoredPassword(QStringLiteral("0eLUB+Os50/S")), QStringLiteral("masterkey"));
}

TEST(StoredPassword, EmptyStoredTextIsAnEmptyPassword)
{
    EXPECT_TRUE(toStoredPassword(QString()).isEmpty());
    ASSERT_TRUE(tryFromStoredPassword(QString()).has_value());
    EXPECT_TRUE(tryFromStoredPassword(QString())->isEmpty());
}

TEST(StoredPassword, BlanksAroundAndMissingPaddingAreAccepted)
{
    EXPECT_EQ(fromStoredPassword(QStringLiteral("  0eLUB+Os50/S   \r\n")),
              QStringLiteral("masterkey"));
    // Two bytes give Base64 ending in '=' padding; cutting from the first '=' on must still decode
    // to "ab".
    const QString stored = toStoredPassword(QStringLiteral("ab"));
    ASSERT_TRUE(stored.endsWith(QLatin1Char('=')));
    EXPECT_EQ(fromStoredPassword(stored.left(stored.indexOf(QLatin1Char('=')))),
              QStringLiteral("ab"));
}

TEST(StoredPassword, TextThatIsNotBase64GivesNoPassword)
{
    // Each is refused: an inner space; '!', '-', '_' or 'é', which lie outside standard Base64;
    // '=' at the start or in the middle; and lengths 5 and 1, which leave a single character over
    // a group of four.
    const QString bad[] = {
        QStringLiteral("0eLU B+Os50/S"), QStringLiteral("0eLUB+Os50/S!"),
        QStringLiteral("0eLUB-Os50_S"),  QStringLiteral("0eLUB+Os50/Sé"),
        QStringLiteral("=0eLUB+Os50/S"), QStringLiteral("0e=LUB+Os50/"),
        QStringLiteral("0eLUB"),         QStringLiteral("Y"),
    };
    for (const QString &stored : bad) {
        EXPECT_FALSE(tryFromStoredPassword(stored).has_value()) << qPrintable(stored);
        EXPECT_TRUE(fromStoredPassword(stored).isEmpty()) << qPrintable(stored);
    }
}

TEST(StoredPassword, PasswordOutsideWindows1252IsRefused)
{
    // Cyrillic has no Windows-1252 byte, so the call throws instead of returning a stored form.
    EXPECT_THROW(toStoredPassword(QStringLiteral("пароль")), platform::text::EncodingError);
}
