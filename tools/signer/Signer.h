#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace tools::signer {

// Ed25519 signing of what the exchange server hands out (update scripts, the updater, new
// program versions), for the maker's releases and the tests' fake server. The program itself
// only verifies (platform/exchange/SignatureCheck.h).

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
// Writes the signature of `file` to file + ".sig".
void signFile(const QString &file, const QByteArray &privatePem);

} // namespace tools::signer
