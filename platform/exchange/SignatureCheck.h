#pragma once

#include <QByteArray>
#include <QString>

namespace platform::exchange {

// Ed25519 signatures of what the program downloads and runs: database-update scripts, the
// updater and new program versions. The signature of server file F is the server file
// F + ".sig", 64 bytes as Ed25519 makes them; it is fetched beside F.
//
// The public key is the build's setting: Base64 of the key's DER form (the body of a PEM
// "PUBLIC KEY" block; the PEM armour and line breaks are accepted as well). An empty or
// unreadable key verifies nothing, so a build without its key never runs downloaded code.

inline QString signatureFileName(const QString &file)
{
    return file + QStringLiteral(".sig");
}

// True when `signature` is a valid Ed25519 signature of `data` under `publicKey`.
bool verifySignature(const QByteArray &data, const QByteArray &signature,
                     const QByteArray &publicKey);

// Reads `file` and signatureFileName(file) and verifies them; false when either cannot be
// read. *data receives the file's bytes, so that what was checked is what gets used.
bool verifyFileSignature(const QString &file, const QByteArray &publicKey,
                         QByteArray *data = nullptr);

} // namespace platform::exchange
