#pragma once

#include <QByteArray>

namespace platform::exchange {

// Ed25519 signatures, through OpenSSL. What the program downloads and runs is never checked
// by a bare signature of its bytes but by a signed manifest (UpdateManifest.h), which says
// what the file is for.
//
// The public key is the build's setting: Base64 of the key's DER form (the body of a PEM
// "PUBLIC KEY" block; the PEM armour and line breaks are accepted as well). An empty or
// unreadable key verifies nothing, so a build without its key never runs downloaded code.

// True when `signature` is a valid Ed25519 signature of `data` under `publicKey`.
bool verifySignature(const QByteArray &data, const QByteArray &signature,
                     const QByteArray &publicKey);

// Whether `publicKey` is a readable Ed25519 public key: a build without one cannot verify
// any update.
bool isUsablePublicKey(const QByteArray &publicKey);

} // namespace platform::exchange
