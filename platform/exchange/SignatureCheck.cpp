/*
 * Turns the build's public-key text into an OpenSSL Ed25519 key and checks one-shot signatures
 * with it. keyDer strips the PEM armour and line breaks and decodes the Base64 to DER, and readKey
 * parses that DER and keeps only Ed25519 keys. Both public functions go through readKey, so a key
 * that isUsablePublicKey refuses also makes verifySignature return false. Each call parses the key
 * afresh and no state is shared.
 */
#include "platform/exchange/SignatureCheck.h"

#include <QList>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace platform::exchange {

namespace {

// Every Ed25519 signature is 64 bytes, so any other size is refused before the key is even read.
constexpr qsizetype kSignatureSize = 64;

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

QByteArray keyDer(const QByteArray &publicKey)
{
    QByteArray body;
    for (const QByteArray &line : publicKey.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Armour lines such as "-----BEGIN PUBLIC KEY-----" are dropped, and the remaining lines
        // are joined without their breaks.
        if (!trimmed.startsWith("-----"))
            body += trimmed;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

std::unique_ptr<EVP_PKEY, KeyFree> readKey(const QByteArray &publicKey)
{
    const QByteArray der = keyDer(publicKey);
    if (der.isEmpty())
        return nullptr;
    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PUBKEY(nullptr, &cursor, long(der.size())));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

bool isUsablePublicKey(const QByteArray &publicKey)
{
    return readKey(publicKey) != nullptr;
}

bool verifySignature(const QByteArray &data, const QByteArray &signature,
                     const QByteArray &publicKey)
{
    if (signature.size() != kSignatureSize)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key = readKey(publicKey);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, hence the null digest here and the one-shot
    // EVP_DigestVerify below.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
               size_t(data.size())) == 1;
}

} // namespace platform::exchange
