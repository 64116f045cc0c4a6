// The signed manifest of a download (UpdateManifest's readSignedManifest), read under the
// harness's key. A manifest accepted is one whose signature verifies and whose fields read
// back: its text is, byte for byte, the body manifestBody makes of the fields read, followed
// by the key owner's signature of that body in its one Base64 form. So there is one text per
// manifest, and a manifest this harness signs is accepted exactly when its body is one
// manifestBody would write.
//
// The first byte chooses the case:
//   0  the rest as it stands (the fuzzer cannot sign, so it is refused unless it is the
//      exact text of a manifest this key signed);
//   1  the rest as a body, signed here, with its signature line added;
//   2  a genuine manifest of fuzzed fields, then one byte of it changed.
#include "FuzzCheck.h"

#include "platform/exchange/UpdateManifest.h"
#include "tools/signer/Signer.h"

#include <optional>

using namespace platform::exchange;

namespace {

// A key of this harness alone, fixed so that a kept input breaks the same property on every
// run; it signs nothing outside the harness.
const tools::signer::KeyPair &keys()
{
    static const tools::signer::KeyPair pair = [] {
        tools::signer::KeyPair fixed;
        fixed.privatePem =
            QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\n"
                              "MC4CAQAwBQYDK2VwBCIEIPbclMY78jGFLYiiIj4xuGV0hjySK+UQDhMHHy2+NOGm\n"
                              "-----END PRIVATE KEY-----\n");
        fixed.publicKey = tools::signer::publicKeyOf(fixed.privatePem);
        return fixed;
    }();
    return pair;
}

QByteArray withSignature(const QByteArray &body)
{
    return body + "signature " + tools::signer::sign(body, keys().privatePem).toBase64() + '\n';
}

std::optional<UpdateManifest> read(const QByteArray &text)
{
    try {
        return readSignedManifest(text, keys().publicKey);
    } catch (const ManifestError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        return std::nullopt;
    }
}

QString identityOf(const UpdateManifest &manifest)
{
    return manifest.kind == UpdateKind::Script ? QString::number(manifest.number)
                                               : manifest.version;
}

// The accepted manifest's fields read back as the very text that was read.
void checkReadsBack(const QByteArray &text, const UpdateManifest &manifest)
{
    FUZZ_CHECK(manifest.sha256.size() == 32);
    FUZZ_CHECK((manifest.kind == UpdateKind::Script) == (manifest.number > 0));
    FUZZ_CHECK((manifest.kind == UpdateKind::Script) == manifest.version.isEmpty());
    QByteArray body;
    try {
        body = manifestBody(manifest.kind, identityOf(manifest), manifest.sha256);
    } catch (const ManifestError &) {
        FUZZ_CHECK(!"an accepted manifest's fields make no body");
    }
    FUZZ_CHECK(text == withSignature(body));
}

UpdateKind kindOf(uint8_t byte)
{
    switch (byte % 3) {
    case 0:
        return UpdateKind::Script;
    case 1:
        return UpdateKind::Updater;
    default:
        return UpdateKind::Program;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte() % 3;
    if (mode == 0) {
        const QByteArray text = in.rest();
        if (const auto manifest = read(text))
            checkReadsBack(text, *manifest);
    } else if (mode == 1) {
        const QByteArray text = withSignature(in.rest());
        if (const auto manifest = read(text))
            checkReadsBack(text, *manifest);
    } else {
        const UpdateKind kind = kindOf(in.byte());
        const QString identity = QString::fromLatin1(in.piece());
        const QByteArray sha256 = in.bytes(32);
        const uint16_t at = in.u16();
        const char changed = char(in.byte());
        QByteArray body;
        try {
            body = manifestBody(kind, identity, sha256);
        } catch (const ManifestError &) {
            return 0;
        }
        const QByteArray genuine = withSignature(body);
        const auto manifest = read(genuine);
        FUZZ_CHECK(manifest);
        FUZZ_CHECK(manifest->kind == kind && identityOf(*manifest) == identity &&
                   manifest->sha256 == sha256);
        checkReadsBack(genuine, *manifest);
        QByteArray altered = genuine;
        altered[at % genuine.size()] = changed;
        if (altered != genuine)
            FUZZ_CHECK(!read(altered));
    }
    return 0;
}
