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

void installProgram(const QByteArray &bytes, const QString &target)
{
    const QFileInfo info(target);
    // A new name beside the target: the rename stays on one file system and is atomic.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral("-XXXXXX"));
    if (!file.open())
        fail(target, file.errorString());
    const QFileDevice::Permissions mode =
        info.exists() ? QFile::permissions(target)
                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther;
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

void installSignedProgram(const QString &downloaded, const QString &target, UpdateKind kind,
                          const QByteArray &publicKey)
{
    QByteArray bytes;
    try {
        bytes = verifyUpdateFile(downloaded, kind, publicKey).bytes;
    } catch (const ManifestError &error) {
        fail(target, QStringLiteral("il file scaricato «%1» non ha una firma valida: %2")
                         .arg(QFileInfo(downloaded).fileName(), error.message()));
    }
    installProgram(bytes, target);
}

} // namespace platform::exchange
