/*
 * Checks the reversible form in which the gateway password is kept. toStoredGatewayPassword writes
 * a "{zk}"-prefixed value that does not contain the plain text, and fromStoredGatewayPassword
 * reads it back. Values without the prefix are read as plain text from before the protection. A
 * prefixed value that does not decode reads as empty, and text outside Windows-1252 throws
 * EncodingError.
 */
#include "desk/common/GatewayPassword.h"

#include "desk/common/StoredPassword.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace desk::common;

TEST(GatewayPassword, ReadsBackWhatItKeepsAndNeverInTheClear)
{
    const QString passwords[] = {
        QStringLiteral("segreto"),
        QStringLiteral("Più€ di 5"),
        QStringLiteral("x").repeated(kMaxGatewayPasswordLength),
        // A typed password that looks like a kept value is kept all the same.
        QStringLiteral("{zk}0eLUB+Os50/S"),
    };
    for (const QString &plain : passwords) {
        const QString stored = toStoredGatewayPassword(plain);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("{zk}"))) << qPrintable(stored);
        EXPECT_FALSE(stored.contains(plain)) << qPrintable(stored);
        EXPECT_EQ(fromStoredGatewayPassword(stored), plain);
    }
    // A password of the maximum length gives a stored value of exactly 64 characters.
    EXPECT_EQ(
        toStoredGatewayPassword(QStringLiteral("x").repeated(kMaxGatewayPasswordLength)).size(),
        64);
}

TEST(GatewayPassword, EmptyStaysEmpty)
{
    EXPECT_TRUE(toStoredGatewayPassword(QString()).isEmpty());
    EXPECT_TRUE(fromStoredGatewayPassword(QString()).isEmpty());
}

// Values stored as typed before the password was protected still read as they are.
TEST(GatewayPassword, PlainValueStoredBeforeIsStillRead)
{
    EXPECT_EQ(fromStoredGatewayPassword(QStringLiteral("vecchia")), QStringLiteral("vecchia"));
    EXPECT_EQ(fromStoredGatewayPassword(QStringLiteral("0eLUB+Os50/S")),
              QStringLiteral("0eLUB+Os50/S"));
    // A plain value loses its trailing spaces but keeps its leading one.
    EXPECT_EQ(fromStoredGatewayPassword(QStringLiteral(" con spazi   ")),
              QStringLiteral(" con spazi"));
}

TEST(GatewayPassword, DamagedKeptValueReadsAsNoPassword)
{
    // The "***" after the prefix cannot be decoded, so no password is returned.
    EXPECT_TRUE(fromStoredGatewayPassword(QStringLiteral("{zk}***")).isEmpty());
}

TEST(GatewayPassword, TextOutsideTheCodePageIsRefused)
{
    EXPECT_THROW(toStoredGatewayPassword(QStringLiteral("日本")), platform::text::EncodingError);
}
