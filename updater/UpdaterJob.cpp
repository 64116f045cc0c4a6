/*
 * Carries out the update steps the header lists. run() waits on the main window's lock file,
 * pacing itself with pause() and timing itself with now(). It then hands the download to
 * installSignedProgram, with checkVersion as the version gate, and finally starts whatever program
 * sits at the target. The settings, the message callback and the wait view are fixed at
 * construction. The lock object lives only inside run(), and it is unlocked before the program is
 * started on both the success and the failure path.
 */
#include "updater/UpdaterJob.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/VersionText.h"
#include "platform/exchange/ProgramInstall.h"
#include "platform/exchange/UpdateManifest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace updater {

UpdaterJob::UpdaterJob(Settings settings, TellUser tellUser, WaitView view)
    : m_settings(std::move(settings)), m_tellUser(std::move(tellUser)), m_view(std::move(view))
{
}

qint64 UpdaterJob::now() const
{
    if (m_settings.clock)
        return m_settings.clock();
    // Without an injected clock, a single timer started on the first call serves every job, so its
    // readings mean something only as differences, which is how run() uses them.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

QString UpdaterJob::unquoted(const QString &argument)
{
    const QString trimmed = argument.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) &&
        trimmed.endsWith(QLatin1Char('"')))
        return trimmed.mid(1, trimmed.size() - 2);
    // Only a fully quoted argument is trimmed: ' "a" ' gives a, but ' a ' comes back unchanged
    // with its spaces, and '""' gives an empty path.
    return argument;
}

UpdaterJob::Result UpdaterJob::run(const QString &argument)
{
    const QDir folder(m_settings.programFolder);
    QLockFile lock(folder.filePath(QString::fromLatin1(desk::common::kMainWindowLockFileName)));
    // As the main window: only a lock whose program has died is taken over, whatever its age.
    lock.setStaleLockTime(0);
    const qint64 waitStarted = now();
    bool toldTooLong = false;
    // tryLock(0) makes one attempt without blocking; pause() sets the pace, so the window stays
    // painted between tries.
    while (!lock.tryLock(0)) {
        // No rights on the lock (a folder it cannot write): the replacement below will fail
        // the same way and say so; there is nothing to wait for.
        if (lock.error() != QLockFile::LockFailedError)
            break;
        // A main program that hangs on its way out would otherwise keep this always-on-top
        // window up for ever.
        if (!toldTooLong && now() - waitStarted >= m_settings.waitLimitMs) {
            // The flag makes waitTooLong fire once, however long the wait goes on.
            toldTooLong = true;
            if (m_view.waitTooLong)
                m_view.waitTooLong();
        }
        // Cancellation is consulted only after the limit has been reported. Returning here
        // replaces nothing and starts nothing.
        if (toldTooLong && m_view.cancelled && m_view.cancelled())
            return Result::Cancelled;
        pause(m_settings.pollIntervalMs);
    }
    // This wait also runs when the loop ended on a lock error rather than on taking the lock.
    pause(m_settings.settleMs);

    const QString source = unquoted(argument);
    const QString target = folder.filePath(QString::fromLatin1(desk::common::kProgramFileName));
    try {
        // This catches both a missing path and a quoted empty one ('""').
        if (source.isEmpty())
            throw platform::exchange::InstallError(
                QStringLiteral("Non è stato indicato il file della nuova versione."));
        const QByteArray manifest = platform::exchange::installSignedProgram(
            source, target, platform::exchange::UpdateKind::Program, m_settings.publicKey,
            [&](const platform::exchange::UpdateManifest &offered) {
                checkVersion(offered.version, target);
            });
        // A manifest that was not kept only logs a warning, because the new program is already in
        // place. The next update then finds no installed version, and checkVersion falls back to
        // the updater's own version.
        if (!platform::exchange::keepManifest(manifest, target))
            qWarning("Update: the manifest of the new program cannot be kept beside it");
    } catch (const platform::exchange::InstallError &error) {
        // The lock is released before the old program restarts, because the restarted program must
        // take it for its main window.
        lock.unlock();
        m_tellUser(QStringLiteral("La nuova versione di Zelk non è stata installata.\r\r%1\r\r"
                                  "Viene avviata la versione attuale.")
                       .arg(error.message()));
        startProgram(target);
        return Result::Failed;
    }
    // The download and its manifest are removed only after a successful install; a failure leaves
    // both where they are. Failed removals are ignored.
    QFile::remove(source);
    QFile::remove(platform::exchange::manifestFileName(source));
    lock.unlock();
    startProgram(target);
    return Result::Replaced;
}

void UpdaterJob::checkVersion(const QString &offered, const QString &target) const
{
    using platform::exchange::InstallError;
    const std::optional<QString> installed = platform::exchange::installedVersion(
        target, platform::exchange::UpdateKind::Program, m_settings.publicKey);
    if (installed) {
        // The test is strict, so offering the installed version again is refused.
        if (!desk::common::isNewerVersion(offered, *installed))
            throw InstallError(
                QStringLiteral("La versione %1 non è più recente di quella installata (%2).")
                    .arg(offered, *installed));
        return;
    }
    // An empty result means the two versions cannot be compared. Equality is accepted: with an own
    // version of 3.2, an offer of 3.2 passes, while an offer of 3.1 gives a negative order and is
    // refused.
    const std::optional<int> order = desk::common::compareVersions(offered, m_settings.ownVersion);
    if (!order)
        throw InstallError(QStringLiteral("La versione %1 non può essere confrontata con quella "
                                          "del programma di aggiornamento («%2»), che non è "
                                          "leggibile.")
                               .arg(offered, m_settings.ownVersion));
    if (*order < 0)
        throw InstallError(QStringLiteral("La versione %1 è precedente a quella del programma di "
                                          "aggiornamento (%2).")
                               .arg(offered, m_settings.ownVersion));
}

void UpdaterJob::pause(int milliseconds)
{
    // A zero or negative setting means no wait at all.
    if (milliseconds <= 0)
        return;
    // The event loop keeps the wait window painted; should it end at once (the application
    // is quitting), a plain sleep keeps the pace.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (loop.exec() != 0)
        QThread::msleep(milliseconds);
}

void UpdaterJob::startProgram(const QString &program)
{
    // A start that fails is only logged; the result run() returns is not changed.
    if (!QProcess::startDetached(program, {}, m_settings.programFolder))
        qWarning("Update: %s cannot be started", qUtf8Printable(program));
}

} // namespace updater
