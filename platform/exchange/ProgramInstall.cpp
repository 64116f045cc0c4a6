#include "platform/exchange/ProgramInstall.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace platform::exchange {

namespace {

[[noreturn]] void fail(const QString &target, const QString &reason)
{
    throw InstallError(QStringLiteral("Impossibile installare il programma «%1»: %2.")
                           .arg(QFileInfo(target).fileName(), reason));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::error_code(error, std::generic_category()).message());
}

} // namespace

InstallError::InstallError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

// Writes `bytes` to a new file beside `target` and renames it over the target (never through
// a link at that name), with the old file's mode, else `newMode`.
void replaceFile(const QByteArray &bytes, const QString &target, QFileDevice::Permissions newMode)
{
    const QFileInfo info(target);
    // A new name beside the target: the rename stays on one file system and is atomic.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral("-XXXXXX"));
    if (!file.open())
        fail(target, file.errorString());
    const QFileDevice::Permissions mode = info.exists() ? QFile::permissions(target) : newMode;
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(target, file.errorString());
    if (!file.setPermissions(mode))
        fail(target, file.errorString());
    if (::fsync(file.handle()) != 0)
        fail(target, systemReason(errno));
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    // POSIX rename replaces the target in one step; QFile::rename refuses an existing one.
    if (std::rename(from.constData(), to.constData()) != 0)
        fail(target, systemReason(errno));
    file.setAutoRemove(false);
}

} // namespace

void installProgram(const QByteArray &bytes, const QString &target)
{
    replaceFile(bytes, target,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                    QFileDevice::ExeOther);
}

QByteArray installSignedProgram(const QString &downloaded, const QString &target, UpdateKind kind,
                                const QByteArray &publicKey, const ManifestCheck &check)
{
    VerifiedFile verified;
    try {
        verified = verifyUpdateFile(downloaded, kind, publicKey);
    } catch (const ManifestError &error) {
        fail(target, QStringLiteral("il file scaricato «%1» non ha una firma valida: %2")
                         .arg(QFileInfo(downloaded).fileName(), error.message()));
    }
    if (check)
        check(verified.manifest);
    installProgram(verified.bytes, target);
    return verified.manifestText;
}

bool keepManifest(const QByteArray &manifestText, const QString &target)
{
    const QString manifest = manifestFileName(target);
    try {
        replaceFile(manifestText, manifest,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
        return true;
    } catch (const InstallError &) {
        // The old manifest, if any, is of other bytes now: nobody accepts it any more.
        QFile::remove(manifest);
        return false;
    }
}

std::optional<QString> installedVersion(const QString &target, UpdateKind kind,
                                        const QByteArray &publicKey)
{
    try {
        return verifyUpdateFile(target, kind, publicKey).manifest.version;
    } catch (const ManifestError &) {
        return std::nullopt;
    }
}

} // namespace platform::exchange
