/*
 * Writes bytes through QSaveFile, which fills a temporary file and puts it in place of the target
 * only on commit. Any failure throws ExportError.
 */
#include "platform/export/AtomicFile.h"

#include "platform/export/ExportError.h"

#include <QSaveFile>

namespace platform::gridexport {

void AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(failureMessage(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // The reason is saved first, so the message reports the write failure rather than whatever
        // cancelWriting leaves behind.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ExportError(failureMessage(path, reason));
    }
    if (!file.commit())
        throw ExportError(failureMessage(path, file.errorString()));
}

QString AtomicFile::failureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossibile scrivere il file «%1»:\r%2").arg(path, reason);
}

} // namespace platform::gridexport
