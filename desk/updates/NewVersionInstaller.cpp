#include "desk/updates/NewVersionInstaller.h"

#include "desk/common/ProgramFiles.h"
#include "platform/exchange/ProgramInstall.h"
#include "platform/exchange/SafeFileName.h"

#include <QDir>
#include <QProcess>

namespace desk::updates {

using platform::exchange::ExchangeReply;

NewVersionInstaller::NewVersionInstaller(RemoteTransaction remote, Settings settings)
    : m_remote(std::move(remote)), m_settings(std::move(settings))
{
}

bool NewVersionInstaller::fetchAndStart()
{
    const QDir work(m_settings.workFolder);
    const QString updaterName = QString::fromLatin1(common::kUpdaterFileName);
    // The updater in a folder of its own: the server may give both the same file name.
    if (!work.mkpath(QStringLiteral("updater")))
        return false;
    const QString updater = work.filePath(QStringLiteral("updater/") + updaterName);

    const ExchangeReply updaterFile = m_remote(QStringLiteral("NuovoUpdate|"));
    if (!updaterFile.succeeded() ||
        !downloadSigned(m_remote, updaterFile.text, updater, m_settings.publicKey))
        return false;

    const ExchangeReply programFile = m_remote(QStringLiteral("NuovaVersione|"));
    if (!programFile.succeeded())
        return false;
    const QString leaf = platform::exchange::safeLeafName(programFile.text);
    if (leaf.isEmpty()) {
        qWarning("Zelk: the exchange server named the new program %s, which is no safe file name",
                 qUtf8Printable(programFile.text));
        return false;
    }
    const QString program = work.filePath(leaf);
    if (!downloadSigned(m_remote, programFile.text, program, m_settings.publicKey))
        return false;

    const QString installed = QDir(m_settings.programFolder).filePath(updaterName);
    try {
        platform::exchange::installSignedProgram(updater, installed, m_settings.publicKey);
    } catch (const platform::exchange::InstallError &error) {
        qWarning("Zelk: %s", error.what());
        return false;
    }
    QDir(work.filePath(QStringLiteral("updater"))).removeRecursively();
    // An argument list: the path arrives as one argument whatever blanks it holds.
    return QProcess::startDetached(installed, {program}, m_settings.programFolder);
}

} // namespace desk::updates
