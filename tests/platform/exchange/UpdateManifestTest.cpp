/*
 * Tests signed update manifests: tools::signer builds and signs manifest texts with a key pair
 * made for each test, and readSignedManifest and verifyUpdateFile must give back exactly the kind,
 * identity and SHA-256 that were signed. signedText adds a valid signature to any body, well
 * formed or not, so a refused body shows that the parser rejected the form, not that the signature
 * check failed. The tests start from the one accepted form. They then alter the body, the text
 * after it or the Base64 of the signature. Finally they check a file on disk against its manifest
 * and the kind the caller asks for.
 */
#include "platform/exchange/UpdateManifest.h"
#include "tests/support/TempDir.h"
#include "tools/signer/Signer.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using platform::exchange::ManifestError;
using platform::exchange::readSignedManifest;
using platform::exchange::UpdateKind;
using platform::exchange::UpdateManifest;
using platform::exchange::verifyUpdateFile;

using tests::writeFile;

namespace {

class UpdateManifestTest : public ::testing::Test {
protected:
    // The manifest of `body` signed as it stands (an ill-formed body signed all the same).
    QByteArray signedText(const QByteArray &body) const
    {
        // The signature covers the body bytes exactly as given. It goes on one line after the
        // body, ended by a single LF, the same form that `good` is built with further down.
        return body + "signature " + tools::signer::sign(body, keys.privatePem).toBase64() + "\n";
    }
    // Returns the raw 32-byte digest. The manifest text carries it as lowercase hex, while
    // UpdateManifest::sha256 is compared with these raw bytes.
    QByteArray sha(const QByteArray &bytes) const
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

    // A fresh pair for each test, so no test depends on a stored key. The private PEM signs and
    // the public key verifies.
    tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    // The update payload whose hash every manifest in these tests names.
    QByteArray file = "alter table OPZIONI add NUOVA integer;\n";
};

TEST_F(UpdateManifestTest, EachKindReadsBackWhatWasSigned)
{
    // A script is identified by a whole number; the updater and the program are identified by a
    // dotted version.
    const struct {
        UpdateKind kind;
        QString identity;
    } cases[] = {{UpdateKind::Script, QStringLiteral("6")},
                 {UpdateKind::Updater, QStringLiteral("1.0.0.10")},
                 {UpdateKind::Program, QStringLiteral("2.0")}};
    for (const auto &c : cases) {
        const UpdateManifest manifest = readSignedManifest(
            tools::signer::signedManifest(file, c.kind, c.identity, keys.privatePem),
            keys.publicKey);
        EXPECT_EQ(manifest.kind, c.kind);
        // For a script the parsed number 6 is turned back into the text "6" to compare with the
        // identity that was signed; the other kinds compare the version text.
        EXPECT_EQ(c.kind == UpdateKind::Script ? QString::number(manifest.number)
                                               : manifest.version,
                  c.identity);
        EXPECT_EQ(manifest.sha256, sha(file));
    }
    // Pins the exact text that signedManifest writes for a script: the header, kind, number and
    // lowercase hex hash, each on its own LF-ended line, then the signature line.
    EXPECT_TRUE(tools::signer::signedManifest(file, UpdateKind::Script, QStringLiteral("6"),
                                              keys.privatePem)
                    .startsWith("zelk-manifest 1\nkind script\nnumber 6\nsha256 " +
                                sha(file).toHex() + "\nsignature "));
}

// Only one reading of a manifest verifies: anything but the exact form is refused, even
// when it is signed.
TEST_F(UpdateManifestTest, AnythingButTheExactFormIsRefused)
{
    const QByteArray hex = sha(file).toHex();
    // The only body that must pass. Each entry of `bodies` below changes one detail of it.
    const QByteArray good = "zelk-manifest 1\nkind script\nnumber 6\nsha256 " + hex + "\n";
    ASSERT_NO_THROW(readSignedManifest(signedText(good), keys.publicKey));
    // The changes are: header version, kind in capitals, unknown kind, the wrong field for the
    // kind, a number with a leading zero, zero, a sign or two spaces, a malformed version, an
    // uppercase or short hash, fields out of order, CRLF endings, an extra field, and a missing
    // hash.
    const QByteArray bodies[] = {
        "zelk-manifest 2\nkind script\nnumber 6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind Script\nnumber 6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind database\nnumber 6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nversion 6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind program\nnumber 6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber 06\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber 0\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber -6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber  6\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind program\nversion 1..2\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind program\nversion 1.02\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber 6\nsha256 " + hex.toUpper() + "\n",
        "zelk-manifest 1\nkind script\nnumber 6\nsha256 " + hex.left(62) + "\n",
        "zelk-manifest 1\nnumber 6\nkind script\nsha256 " + hex + "\n",
        "zelk-manifest 1\r\nkind script\r\nnumber 6\r\nsha256 " + hex + "\r\n",
        "zelk-manifest 1\nkind script\nnumber 6\nnote x\nsha256 " + hex + "\n",
        "zelk-manifest 1\nkind script\nnumber 6\n",
    };
    for (const QByteArray &body : bodies) {
        // Each body carries a correct signature under the right key, so the throw comes from the
        // form itself; the body is printed if it is accepted.
        EXPECT_THROW(readSignedManifest(signedText(body), keys.publicKey), ManifestError)
            << body.constData();
    }
    // The accepted text with its signature line. Each entry of `texts` alters it after signing or
    // replaces it with nothing.
    const QByteArray whole = signedText(good);
    const QByteArray texts[] = {
        whole + "\n",                                      // a blank line after
        whole + "x\n",                                     // a line after
        whole.chopped(1),                                  // no final LF
        whole + QByteArray(2000, 'x'),                     // over the size cap
        QByteArray(whole).replace("number 6", "number 7"), // changed after signing
        QByteArray(),
    };
    for (const QByteArray &text : texts)
        EXPECT_THROW(readSignedManifest(text, keys.publicKey), ManifestError) << text.constData();
    // The intact text must still fail under another key or an empty key, so acceptance rests on
    // the signature matching the key given.
    EXPECT_THROW(readSignedManifest(whole, tools::signer::generateKeyPair().publicKey),
                 ManifestError);
    EXPECT_THROW(readSignedManifest(whole, QByteArray()), ManifestError);
}

// Guards a second text of one manifest: Base64 whose unused last bits were set decoded to the
// same signature and was accepted.
TEST_F(UpdateManifestTest, ASignatureInAnyButItsOwnBase64IsRefused)
{
    const QByteArray body =
        "zelk-manifest 1\nkind script\nnumber 6\nsha256 " + sha(file).toHex() + "\n";
    const QByteArray signature = tools::signer::sign(body, keys.privatePem);
    QByteArray base64 = signature.toBase64();
    // Only a signature that leaves one byte in the last Base64 group ends in "==", and that is
    // where the spare bits are.
    ASSERT_TRUE(base64.endsWith("=="));
    // 64 bytes end in one byte alone: its second character holds 4 bits that decode to nothing.
    const qsizetype last = base64.size() - 3;
    // The standard Base64 alphabet, so a character's index is its 6-bit value.
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Setting the lowest bit changes only bits that decoding discards; for example 'A' (value 0)
    // becomes 'B' (value 1).
    base64[last] = alphabet.at(alphabet.indexOf(base64.at(last)) | 1);
    // Both texts decode to the same signature, so any refusal below comes from the text form
    // alone.
    ASSERT_EQ(QByteArray::fromBase64(base64), signature);
    ASSERT_NO_THROW(readSignedManifest(signedText(body), keys.publicKey));
    // Neither the altered bits nor dropped padding may pass: only the Base64 that toBase64 gives
    // is accepted.
    const QByteArray texts[] = {
        body + "signature " + base64 + "\n",
        body + "signature " + signature.toBase64(QByteArray::OmitTrailingEquals) + "\n",
    };
    for (const QByteArray &text : texts)
        EXPECT_THROW(readSignedManifest(text, keys.publicKey), ManifestError) << text.constData();
}

TEST_F(UpdateManifestTest, AFileIsVerifiedByKindAndHashAndHandsBackTheBytesChecked)
{
    tests::TempDir dir;
    // A fresh folder holds the payload under a script's file name.
    const QString path = dir.file(QStringLiteral("agg_6.sql"));
    writeFile(path, file);
    // With no manifest written for the file, verification must throw instead of passing the file
    // unchecked.
    EXPECT_THROW(verifyUpdateFile(path, UpdateKind::Script, keys.publicKey), ManifestError)
        << "no manifest yet";
    // Signs the file at `path` as script number 6.
    tools::signer::writeManifest(path, UpdateKind::Script, QStringLiteral("6"), keys.privatePem);
    // The bytes returned are the payload itself, so a caller gets the content whose hash matched.
    EXPECT_EQ(verifyUpdateFile(path, UpdateKind::Script, keys.publicKey).bytes, file);
    try {
        // A script's manifest asked for as a program must fail, with an Italian message that names
        // both kinds.
        verifyUpdateFile(path, UpdateKind::Program, keys.publicKey);
        ADD_FAILURE() << "a script's manifest was taken for a program";
    } catch (const ManifestError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("il file firmato non è la nuova versione del "
                                                  "programma ma lo script di aggiornamento del "
                                                  "Database"));
    }
    // A change to the file after signing makes its hash differ from the manifest's.
    writeFile(path, file + "drop table CLIENTI;\n");
    EXPECT_THROW(verifyUpdateFile(path, UpdateKind::Script, keys.publicKey), ManifestError);
}

} // namespace
