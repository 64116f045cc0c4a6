/*
 * Downloads an update file and its manifest, verifies the signature, then checks that the manifest
 * names what was asked for: the exact script number, or a version newer than the running one. Any
 * failure removes both local files and gives a reason.
 */
#include "desk/updates/RemoteDownload.h"

#include "desk/common/VersionText.h"

#include <QFile>

namespace desk::updates {

using platform::exchange::manifestFileName;
using platform::exchange::UpdateKind;

namespace {

// Throws ManifestError when the verified manifest is not the one asked for.
void checkIdentity(const platform::exchange::UpdateManifest &manifest,
                   const UpdateRequirement &requirement)
{
    if (requirement.kind == UpdateKind::Script) {
        // Example: a request for script 8 that receives a manifest of number 7 throws, as does any
        // number other than 8.
        if (manifest.number != requirement.scriptNumber) {
            throw platform::exchange::ManifestError(
                QStringLiteral("il file firmato è l'aggiornamento del Database n° %1, non il "
                               "n° %2")
                    .arg(manifest.number)
                    .arg(requirement.scriptNumber));
        }
    } else if (!common::isNewerVersion(manifest.version, requirement.runningVersion)) {
        // For the updater and the program an equal version fails too: it must be strictly newer.
        throw platform::exchange::ManifestError(
            QStringLiteral("la versione firmata %1 non è più recente di quella in uso (%2)")
                .arg(manifest.version, requirement.runningVersion));
    }
}

} // namespace

bool downloadUpdate(const RemoteExchange &remote, const QString &serverFile,
                    const QString &localFile, const UpdateRequirement &requirement,
                    const QByteArray &publicKey, QByteArray *data, QString *why)
{
    const auto receive = [&](const QString &from, const QString &to, qint64 maxBytes) {
        return remote.receiveFile(from, to, maxBytes).succeeded();
    };
    QString reason;
    // Because of the &&, the manifest is asked for only once the file has arrived. Each transfer
    // has its own size cap, and the file's depends on its kind.
    bool ok =
        receive(serverFile, localFile, platform::exchange::maxUpdateBytes(requirement.kind)) &&
        receive(manifestFileName(serverFile), manifestFileName(localFile),
                platform::exchange::kMaxManifestBytes);
    if (!ok) {
        reason =
            QStringLiteral("il file «%1» o il suo manifesto non è stato ricevuto").arg(serverFile);
    } else {
        try {
            platform::exchange::VerifiedFile verified =
                platform::exchange::verifyUpdateFile(localFile, requirement.kind, publicKey);
            checkIdentity(verified.manifest, requirement);
            // The bytes are handed over only after the identity check has passed.
            if (data)
                *data = std::move(verified.bytes);
        } catch (const platform::exchange::ManifestError &error) {
            ok = false;
            reason = error.message();
        }
    }
    if (!ok) {
        // Both files are removed whichever step failed, even when the file never arrived.
        QFile::remove(localFile);
        QFile::remove(manifestFileName(localFile));
        if (why)
            *why = reason;
    }
    return ok;
}

} // namespace desk::updates
