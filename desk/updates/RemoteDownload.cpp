#include "desk/updates/RemoteDownload.h"

#include "platform/exchange/SignatureCheck.h"

#include <QFile>

namespace desk::updates {

using platform::exchange::signatureFileName;

bool downloadSigned(const RemoteTransaction &remote, const QString &serverFile,
                    const QString &localFile, const QByteArray &publicKey, QByteArray *data)
{
    const auto receive = [&](const QString &from, const QString &to) {
        return remote(QStringLiteral("RiceviFile|") + from + QLatin1Char('|') + to +
                      QLatin1Char('|'))
            .succeeded();
    };
    const bool ok = receive(serverFile, localFile) &&
                    receive(signatureFileName(serverFile), signatureFileName(localFile)) &&
                    platform::exchange::verifyFileSignature(localFile, publicKey, data);
    if (!ok) {
        QFile::remove(localFile);
        QFile::remove(signatureFileName(localFile));
    }
    return ok;
}

} // namespace desk::updates
