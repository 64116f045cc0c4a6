/*
 * Asks the server for the names of the updater's and the new program's files, then downloads and
 * verifies each through downloadUpdate(). It then installs the verified updater in the program
 * folder and starts it detached. Each step that fails returns false before the updater is started,
 * and most log their cause as a warning.
 */
#include "desk/updates/NewVersionInstaller.h"

#include "desk/common/ProgramFiles.h"
#include "platform/exchange/ProgramInstall.h"
#include "platform/exchange/SafeFileName.h"

#include <QDir>
#include <QProcess>

namespace desk::updates {

using platform::exchange::ExchangeReply;
using platform::exchange::UpdateKind;

NewVersionInstaller::NewVersionInstaller(RemoteExchange remote, Settings settings)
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

    const auto download = [&](const QString &serverFile, const QString &local, UpdateKind kind) {
        QString why;
        // No data pointer is passed: only the files on disk are wanted, and the verified bytes are
        // not kept.
        if (downloadUpdate(m_remote, serverFile, local, {kind, 0, m_settings.ownVersion},
                           m_settings.publicKey, nullptr, &why))
            return true;
        qWarning("Zelk: %s is not installed: %s",
                 kind == UpdateKind::Updater ? "the updater" : "the new program",
                 qUtf8Printable(why));
        return false;
    };
    // Only a name that is a plain file name, whatever folder the server puts before it, goes
    // into a command.
    const auto serverName = [](const ExchangeReply &reply) {
        // A failed command and an unsafe name both give an empty string, which the callers take as
        // a stop.
        if (!reply.succeeded())
            return QString();
        if (platform::exchange::safeLeafName(reply.text).isEmpty()) {
            qWarning("Zelk: the exchange server named a file %s, which is no safe file name",
                     qUtf8Printable(reply.text));
            return QString();
        }
        return reply.text;
    };

    const QString updaterFile = serverName(m_remote.transaction(QStringLiteral("NuovoUpdate|")));
    if (updaterFile.isEmpty() || !download(updaterFile, updater, UpdateKind::Updater))
        return false;

    // The program is asked for only after the updater has arrived and passed its checks.
    const QString programFile = serverName(m_remote.transaction(QStringLiteral("NuovaVersione|")));
    if (programFile.isEmpty())
        return false;
    // Stored under its bare file name in the work folder, whatever folder the server put before
    // it.
    const QString program = work.filePath(platform::exchange::safeLeafName(programFile));
    if (!download(programFile, program, UpdateKind::Program))
        return false;

    const QString installed = QDir(m_settings.programFolder).filePath(updaterName);
    try {
        // An InstallError returns false, so the updater is not started.
        platform::exchange::installSignedProgram(updater, installed, UpdateKind::Updater,
                                                 m_settings.publicKey);
    } catch (const platform::exchange::InstallError &error) {
        qWarning("Zelk: %s", error.what());
        return false;
    }
    // Only the updater's download folder goes; the new program stays in the work folder for the
    // updater to take.
    QDir(work.filePath(QStringLiteral("updater"))).removeRecursively();
    // An argument list: the path arrives as one argument whatever blanks it holds.
    return QProcess::startDetached(installed, {program}, m_settings.programFolder);
}

} // namespace desk::updates
