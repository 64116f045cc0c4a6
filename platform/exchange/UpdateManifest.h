#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform::exchange {

// The signed manifest of a file the program downloads and runs: a database-update script,
// the updater or a new program. The signature binds what the file is for, not only its
// bytes, so that a validly signed file cannot be served as something else (a script as the
// updater), an old program cannot be installed over a newer one and an old script cannot
// run again under the next number. The manifest of server file F is the server file
// F + ".manifest", fetched beside F.
//
// Format: at most kMaxManifestBytes of ASCII, exactly these five lines in this order, each
// ended by one LF (no CR, no blank, no other line):
//
//     zelk-manifest 1
//     kind script|updater|program
//     version 1.0.0.10          (updater, program: dotted decimal numbers)
//     number 6                  (script, instead of "version": decimal, from 1, no leading 0)
//     sha256 <64 lower-case hexadecimal digits of the file's SHA-256>
//     signature <padded Base64 of the 64-byte Ed25519 signature of the four lines above, LFs
//                included; its one canonical form>
//
// Anything else (another order, an unknown kind or key, a field that does not match its
// kind, trailing bytes) is refused: the reader is strict so that there is only one way to
// read a manifest that verifies. The public key is the build's setting (SignatureCheck.h).

enum class UpdateKind { Script, Updater, Program };

inline constexpr qsizetype kMaxManifestBytes = 1024;

// The largest file of each kind that is received or read: far above real sizes (a script is
// a few kB, the programs a few MB), low enough that a hostile server cannot fill the disk.
constexpr qint64 maxUpdateBytes(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Script:
        return qint64(16) << 20;
    case UpdateKind::Updater:
        return qint64(128) << 20;
    case UpdateKind::Program:
        return qint64(512) << 20;
    }
    return 0;
}

// A manifest that cannot be used. what() is the Italian message for the user (UTF-8).
class ManifestError : public std::runtime_error {
public:
    explicit ManifestError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct UpdateManifest {
    UpdateKind kind = UpdateKind::Script;
    QString version;   // updater and program; empty for a script
    int number = 0;    // script; 0 for the others
    QByteArray sha256; // 32 bytes
};

inline QString manifestFileName(const QString &file)
{
    return file + QStringLiteral(".manifest");
}

// The manifest's text without its signature line: what gets signed. `identity` is the
// version (updater, program) or the decimal script number. Throws ManifestError when
// `identity` does not fit the kind.
QByteArray manifestBody(UpdateKind kind, const QString &identity, const QByteArray &sha256);

// Reads `text` strictly (above) and verifies its signature under `publicKey`; throws
// ManifestError when the text is malformed, too long, or its signature does not verify.
UpdateManifest readSignedManifest(const QByteArray &text, const QByteArray &publicKey);

// The bytes of `file` when manifestFileName(file) is a signed manifest of kind `kind` whose
// hash is the hash of those bytes; throws ManifestError otherwise (a file beyond
// maxUpdateBytes(kind) too). The caller then checks the manifest's version or number against
// what runs: only it knows what runs.
struct VerifiedFile {
    UpdateManifest manifest;
    QByteArray manifestText; // the manifest as it was read and verified
    QByteArray bytes;
};
VerifiedFile verifyUpdateFile(const QString &file, UpdateKind kind, const QByteArray &publicKey);

// What a kind is, with its article («lo script di aggiornamento del Database»).
QString kindName(UpdateKind kind);

} // namespace platform::exchange
