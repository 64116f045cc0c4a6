/*
 * Tests verifySignature and isUsablePublicKey against keys and signatures made by the signer tool,
 * with a fresh key pair for each test.
 */
#include "platform/exchange/SignatureCheck.h"
#include "tests/support/TempDir.h"
#include "tools/signer/Signer.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::exchange::isUsablePublicKey;
using platform::exchange::verifySignature;

using tests::writeFile;

namespace {

class SignatureCheckTest : public ::testing::Test {
protected:
    tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    QByteArray data = QByteArrayLiteral("alter table OPZIONI add NUOVA integer;\n");
};

TEST_F(SignatureCheckTest, OnlyTheSignatureOfTheSameBytesUnderTheSameKeyVerifies)
{
    const QByteArray signature = tools::signer::sign(data, keys.privatePem);
    // A signature verifies only for the signed bytes, whole and untouched, under its own public
    // key. One changed data byte, one flipped signature bit, a 63-byte signature or another pair's
    // key each make it fail.
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(verifySignature(data, signature, keys.publicKey));

    QByteArray changed = data;
    changed[0] = 'A';
    EXPECT_FALSE(verifySignature(changed, signature, keys.publicKey));
    QByteArray broken = signature;
    broken[10] = char(broken[10] ^ 1);
    EXPECT_FALSE(verifySignature(data, broken, keys.publicKey));
    EXPECT_FALSE(verifySignature(data, signature.left(63), keys.publicKey));
    EXPECT_FALSE(verifySignature(data, signature, tools::signer::generateKeyPair().publicKey));
}

TEST_F(SignatureCheckTest, AnEmptyOrUnreadableKeyVerifiesNothing)
{
    const QByteArray signature = tools::signer::sign(data, keys.privatePem);
    // An empty key, text that is not base64 and a base64 value too short to be a key all verify
    // nothing, without throwing.
    EXPECT_FALSE(verifySignature(data, signature, QByteArray()));
    EXPECT_FALSE(verifySignature(data, signature, "not base64 at all!"));
    EXPECT_FALSE(verifySignature(data, signature, QByteArray("MCowBQYDK2VwAyEA")));
    EXPECT_FALSE(isUsablePublicKey(QByteArray()));
    EXPECT_FALSE(isUsablePublicKey("not base64 at all!"));
    EXPECT_TRUE(isUsablePublicKey(keys.publicKey));
}

TEST_F(SignatureCheckTest, TheKeyMayComeWithItsPemArmour)
{
    const QByteArray signature = tools::signer::sign(data, keys.privatePem);
    const QByteArray pem =
        "-----BEGIN PUBLIC KEY-----\n" + keys.publicKey + "\n-----END PUBLIC KEY-----\n";
    // The same base64 key wrapped in BEGIN and END PUBLIC KEY lines is accepted as well.
    EXPECT_TRUE(verifySignature(data, signature, pem));
}

} // namespace
