/*
 * Ed25519 keys and signatures on OpenSSL. readPrivateKey parses a PEM key and rejects any other
 * key type, and both sign and publicKeyOf go through it. signedManifest builds a manifest body
 * from the SHA-256 of the bytes and appends a signature line over that body; writeManifest reads a
 * file and writes that manifest beside it through a QSaveFile. OpenSSL objects are held by
 * unique_ptr with the deleters below, so they are released when a SignerError is thrown.
 */
#include "tools/signer/Signer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace tools::signer {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key readPrivateKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    // A failed BIO allocation is treated like an unreadable key.
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // Keys of any other type are refused, so sign runs only with Ed25519 keys.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        throw SignerError("not an Ed25519 private key in PEM form");
    return key;
}

QByteArray publicKeyText(EVP_PKEY *key)
{
    unsigned char *der = nullptr;
    // i2d_PUBKEY allocates der itself; the length is checked before copying, and the buffer is
    // freed with OPENSSL_free once copied.
    const int length = i2d_PUBKEY(key, &der);
    if (length <= 0)
        throw SignerError("cannot write the public key");
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return bytes.toBase64();
}

} // namespace

KeyPair generateKeyPair()
{
    std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY *raw = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_keygen(context.get(), &raw) != 1)
        throw SignerError("cannot generate an Ed25519 key");
    // From here key owns raw, so the throw below still frees it.
    const Key key(raw);
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw SignerError("cannot write the private key");
    char *data = nullptr;
    // data points into the BIO's own memory and is copied into the QByteArray before bio is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return KeyPair{QByteArray(data, int(size)), publicKeyText(key.get())};
}

QByteArray publicKeyOf(const QByteArray &privatePem)
{
    return publicKeyText(readPrivateKey(privatePem).get());
}

QByteArray sign(const QByteArray &data, const QByteArray &privatePem)
{
    const Key key = readPrivateKey(privatePem);
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // 64 bytes is the Ed25519 signature size; length is then set to the bytes actually written,
    // and the array is cut to it.
    size_t length = 64;
    QByteArray signature(int(length), Qt::Uninitialized);
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message is
    // signed in one EVP_DigestSign call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.constData()),
                       size_t(data.size())) != 1)
        throw SignerError("cannot sign");
    signature.resize(int(length));
    return signature;
}

QByteArray signedManifest(const QByteArray &bytes, platform::exchange::UpdateKind kind,
                          const QString &identity, const QByteArray &privatePem)
{
    QByteArray body;
    try {
        body = platform::exchange::manifestBody(
            kind, identity, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    } catch (const platform::exchange::ManifestError &error) {
        // Manifest errors reach callers as SignerError, the only exception type this file throws.
        throw SignerError(error.what());
    }
    // The signature covers the body only, not the signature line appended after it.
    return body + "signature " + sign(body, privatePem).toBase64() + '\n';
}

void writeManifest(const QString &file, platform::exchange::UpdateKind kind,
                   const QString &identity, const QByteArray &privatePem)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw SignerError("cannot read " + file.toStdString());
    const QByteArray manifest = signedManifest(in.readAll(), kind, identity, privatePem);
    QSaveFile out(platform::exchange::manifestFileName(file));
    // QSaveFile writes to a temporary file that commit puts in place, so a short write or a failed
    // commit throws and leaves any earlier manifest untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(manifest) != manifest.size() || !out.commit())
        throw SignerError("cannot write the manifest of " + file.toStdString());
}

} // namespace tools::signer
