#pragma once

#include "platform/exchange/UpdateManifest.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace tools::signer {

// Ed25519 signing of what the exchange server hands out (update scripts, the updater, new
// program versions), for the maker's releases and the tests' fake server: a signed manifest
// beside each file. The program itself only verifies (platform/exchange/UpdateManifest.h).

class SignerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KeyPair {
    QByteArray privatePem; // PKCS#8 PEM of the private key
    QByteArray publicKey;  // Base64 of the public key's DER form: the build setting's value
};

KeyPair generateKeyPair();
// The public key (as in KeyPair) of a private key in PEM form.
QByteArray publicKeyOf(const QByteArray &privatePem);
// The 64-byte signature of `data`.
QByteArray sign(const QByteArray &data, const QByteArray &privatePem);
// The signed manifest (platform/exchange/UpdateManifest.h) of `bytes` as a file of `kind`;
// `identity` is the version (updater, program) or the script number.
QByteArray signedManifest(const QByteArray &bytes, platform::exchange::UpdateKind kind,
                          const QString &identity, const QByteArray &privatePem);
// Writes the signed manifest of `file` to manifestFileName(file).
void writeManifest(const QString &file, platform::exchange::UpdateKind kind,
                   const QString &identity, const QByteArray &privatePem);

} // namespace tools::signer
