// The Ed25519 check of what the program downloads (SignatureCheck's verifySignature): under
// the build's key, a signature is accepted exactly when it is the one the key's owner made
// for those very bytes; any other 64 bytes, any other length, any other data, and any key text
// from outside (however damaged) verify nothing and never crash.
// The manifest that carries such a signature has its own harness (signed_manifest).
#include "FuzzCheck.h"

#include "platform/exchange/SignatureCheck.h"
#include "tools/signer/Signer.h"

using namespace platform::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One key pair for the whole run: making one per input would measure OpenSSL only.
    static const tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    const QByteArray candidate = in.bytes(mode & 1 ? 64 : in.byte());
    const QByteArray key = in.piece();
    const QByteArray signedData = in.rest();

    const QByteArray genuine = tools::signer::sign(signedData, keys.privatePem);
    FUZZ_CHECK(genuine.size() == 64);
    FUZZ_CHECK(verifySignature(signedData, genuine, keys.publicKey));
    FUZZ_CHECK(verifySignature(signedData, candidate, keys.publicKey) == (candidate == genuine));
    // The genuine signature with one bit changed.
    const qsizetype at = qsizetype(mode >> 1) % 64;
    QByteArray flipped = genuine;
    flipped[at] = char(flipped[at] ^ (1 << (mode % 8)));
    FUZZ_CHECK(!verifySignature(signedData, flipped, keys.publicKey));
    // The same signature over other data.
    FUZZ_CHECK(!verifySignature(signedData + char(mode), genuine, keys.publicKey));
    // A key from outside: no crash, whatever the text. (One that holds the build's key is
    // out of the fuzzer's reach: the pair is made at run time.)
    verifySignature(signedData, genuine, key);
    verifySignature(signedData, candidate, key);
    FUZZ_CHECK(!verifySignature(signedData, genuine, QByteArray()));
    return 0;
}
