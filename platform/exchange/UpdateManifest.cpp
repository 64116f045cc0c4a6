/*
 * Writes and strictly reads the signed update manifest, then checks a downloaded file against it.
 * manifestBody produces the four signed lines. readSignedManifest expects those same bytes, built
 * from the same kindWord, kFirstLine and validators, followed by the signature line.
 * verifyUpdateFile reads the manifest beside the file and has readSignedManifest parse and verify
 * it. It then checks the kind, the size and the SHA-256 of the file itself, and every refusal is a
 * ManifestError carrying the Italian message.
 */
#include "platform/exchange/UpdateManifest.h"

#include "platform/exchange/SignatureCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace platform::exchange {

namespace {

constexpr qsizetype kShaSize = 32;
constexpr qsizetype kMaxVersionText = 64;

const QByteArray kFirstLine = QByteArrayLiteral("zelk-manifest 1");

// These are the words written after "kind ", and readSignedManifest compares against the same
// words, so changing one invalidates every manifest already signed.
QByteArray kindWord(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Script:
        return QByteArrayLiteral("script");
    case UpdateKind::Updater:
        return QByteArrayLiteral("updater");
    case UpdateKind::Program:
        return QByteArrayLiteral("program");
    }
    return QByteArray();
}

// It never returns, so callers such as valueOf can use it as a refusal with no return value after
// it.
[[noreturn]] void malformed(const QString &why)
{
    throw ManifestError(
        QStringLiteral("il manifesto dell'aggiornamento non è valido (%1)").arg(why));
}

bool isDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Dotted decimal numbers, each without a leading 0 unless it is 0, each within 32 bits.
bool isVersion(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > kMaxVersionText)
        return false;
    for (const QByteArray &part : text.split('.')) {
        // Length is checked before toULongLong, so at most 10 digits are converted and 64 bits
        // cannot overflow. An empty part, as in "1..2" or "1.0.", fails isDigits.
        if (!isDigits(part) || (part.size() > 1 && part.startsWith('0')) || part.size() > 10)
            return false;
        if (part.toULongLong() > 0xFFFFFFFFull)
            return false;
    }
    return true;
}

bool isNumber(const QByteArray &text)
{
    // Ruling out a leading 0 also rules out "0", so numbers start at 1. Nine digits at most keeps
    // the value below 10^9, within int for the toInt in readSignedManifest.
    return isDigits(text) && !text.startsWith('0') && text.size() <= 9;
}

bool isLowerHex(const QByteArray &text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// The value of the line "<key> <value>"; refuses any other key.
QByteArray valueOf(const QByteArray &line, const char *key)
{
    // The key must be followed by exactly one space: "kind  script" yields " script", which then
    // matches no kind.
    const QByteArray prefix = QByteArray(key) + ' ';
    if (!line.startsWith(prefix))
        malformed(QStringLiteral("manca la riga «%1»").arg(QString::fromLatin1(key)));
    return line.mid(prefix.size());
}

} // namespace

ManifestError::ManifestError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString kindName(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Script:
        return QStringLiteral("lo script di aggiornamento del Database");
    case UpdateKind::Updater:
        return QStringLiteral("il programma di aggiornamento");
    case UpdateKind::Program:
        return QStringLiteral("la nuova versione del programma");
    }
    return QString();
}

QByteArray manifestBody(UpdateKind kind, const QString &identity, const QByteArray &sha256)
{
    // toLatin1 turns any character Latin-1 lacks into "?", which both validators below refuse.
    const QByteArray value = identity.toLatin1();
    if (sha256.size() != kShaSize)
        malformed(QStringLiteral("impronta SHA-256 di lunghezza errata"));
    QByteArray body = kFirstLine + "\nkind " + kindWord(kind) + '\n';
    if (kind == UpdateKind::Script) {
        if (!isNumber(value))
            malformed(QStringLiteral("numero di aggiornamento «%1» non valido").arg(identity));
        body += "number " + value + '\n';
    } else {
        if (!isVersion(value))
            malformed(QStringLiteral("versione «%1» non valida").arg(identity));
        body += "version " + value + '\n';
    }
    return body + "sha256 " + sha256.toHex() + '\n';
}

UpdateManifest readSignedManifest(const QByteArray &text, const QByteArray &publicKey)
{
    if (text.size() > kMaxManifestBytes)
        malformed(QStringLiteral("più di %1 byte").arg(kMaxManifestBytes));
    // A CR or a NUL anywhere is refused outright, so a CR LF file never reaches the line checks.
    if (!text.endsWith('\n') || text.contains('\r') || text.contains('\0'))
        malformed(QStringLiteral("righe non terminate da un solo a capo"));
    QList<QByteArray> lines = text.split('\n');
    // split yields one piece more than there are LFs. Five LF-ended lines give six pieces, the
    // last one empty, so dropping it leaves the five lines.
    lines.removeLast(); // after the final LF
    if (lines.size() != 5)
        malformed(QStringLiteral("%1 righe invece di 5").arg(lines.size()));
    if (lines.at(0) != kFirstLine)
        malformed(QStringLiteral("intestazione sconosciuta"));

    UpdateManifest manifest;
    const QByteArray kind = valueOf(lines.at(1), "kind");
    if (kind == kindWord(UpdateKind::Script))
        manifest.kind = UpdateKind::Script;
    else if (kind == kindWord(UpdateKind::Updater))
        manifest.kind = UpdateKind::Updater;
    else if (kind == kindWord(UpdateKind::Program))
        manifest.kind = UpdateKind::Program;
    else
        malformed(QStringLiteral("tipo sconosciuto"));

    if (manifest.kind == UpdateKind::Script) {
        const QByteArray number = valueOf(lines.at(2), "number");
        if (!isNumber(number))
            malformed(QStringLiteral("numero di aggiornamento non valido"));
        manifest.number = number.toInt();
    } else {
        const QByteArray version = valueOf(lines.at(2), "version");
        if (!isVersion(version))
            malformed(QStringLiteral("versione non valida"));
        manifest.version = QString::fromLatin1(version);
    }

    const QByteArray hex = valueOf(lines.at(3), "sha256");
    if (hex.size() != 2 * kShaSize || !isLowerHex(hex))
        malformed(QStringLiteral("impronta SHA-256 non valida"));
    manifest.sha256 = QByteArray::fromHex(hex);

    // The decoder takes Base64 whose unused last bits are set, or without its padding: only
    // the one encoding of the signature is its text.
    const QByteArray signatureText = valueOf(lines.at(4), "signature");
    const auto signature =
        QByteArray::fromBase64Encoding(signatureText, QByteArray::AbortOnBase64DecodingErrors);
    // The signed body is everything before the signature line and its LF. For a 300-byte text
    // whose signature line is "signature " plus 88 Base64 characters (98 bytes), bodyEnd is 300 -
    // 98 - 1 = 201: the four lines with their LFs.
    const qsizetype bodyEnd = text.size() - lines.at(4).size() - 1;
    // Re-encoding the decoded bytes must give back the exact text, which refuses unpadded or
    // non-canonical Base64. A wrong signature length is left to verifySignature, which wants 64
    // bytes.
    if (!signature || signature.decoded.toBase64() != signatureText ||
        !verifySignature(text.left(bodyEnd), signature.decoded, publicKey)) {
        throw ManifestError(
            QStringLiteral("la firma del manifesto dell'aggiornamento non è valida"));
    }
    return manifest;
}

VerifiedFile verifyUpdateFile(const QString &file, UpdateKind kind, const QByteArray &publicKey)
{
    const QString manifestFile = manifestFileName(file);
    const qint64 maxBytes = maxUpdateBytes(kind);
    QFile manifestIn(manifestFile);
    if (!manifestIn.open(QIODevice::ReadOnly)) {
        throw ManifestError(QStringLiteral("impossibile leggere il manifesto «%1»: %2")
                                .arg(QFileInfo(manifestFile).fileName(), manifestIn.errorString()));
    }
    VerifiedFile verified;
    // One byte beyond the limit is read, so an oversized manifest reaches readSignedManifest's
    // size check instead of being cut to a length that might parse.
    verified.manifestText = manifestIn.read(kMaxManifestBytes + 1);
    verified.manifest = readSignedManifest(verified.manifestText, publicKey);
    // The kind is compared only after the signature verified, so a validly signed script manifest
    // still cannot pass as the updater's.
    if (verified.manifest.kind != kind) {
        throw ManifestError(QStringLiteral("il file firmato non è %1 ma %2")
                                .arg(kindName(kind), kindName(verified.manifest.kind)));
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        throw ManifestError(QStringLiteral("impossibile leggere il file «%1»: %2")
                                .arg(QFileInfo(file).fileName(), in.errorString()));
    }
    // The size is checked before readAll, so a file past maxUpdateBytes(kind) is refused without
    // being loaded into memory.
    if (in.size() > maxBytes) {
        throw ManifestError(QStringLiteral("il file «%1» supera i %2 byte ammessi")
                                .arg(QFileInfo(file).fileName())
                                .arg(maxBytes));
    }
    verified.bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        throw ManifestError(QStringLiteral("errore di lettura del file «%1»: %2")
                                .arg(QFileInfo(file).fileName(), in.errorString()));
    }
    // The very bytes that are hashed are the ones returned, so what the caller uses is what
    // matched the signed hash.
    if (QCryptographicHash::hash(verified.bytes, QCryptographicHash::Sha256) !=
        verified.manifest.sha256) {
        throw ManifestError(QStringLiteral("il file «%1» non corrisponde al suo manifesto firmato")
                                .arg(QFileInfo(file).fileName()));
    }
    return verified;
}

} // namespace platform::exchange
