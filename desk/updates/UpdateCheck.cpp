#include "desk/updates/UpdateCheck.h"

#include "desk/common/Prompter.h"
#include "desk/common/SystemPaths.h"
#include "desk/updates/DatabaseUpdater.h"
#include "desk/updates/ExchangeLink.h"
#include "desk/updates/NewVersionInstaller.h"
#include "desk/updates/VersionText.h"
#include "desk/updates/WaitWindowScope.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace desk::updates {

UpdateCheck::UpdateCheck(ExchangeLink &link, platform::db::Database &database, Settings settings)
    : m_link(link), m_database(database), m_settings(std::move(settings))
{
}

UpdateCheck::Outcome UpdateCheck::run(Mode mode)
{
    std::optional<ShortTimeoutScope> shortTimeouts;
    if (mode == Mode::AtStart)
        shortTimeouts.emplace(m_link);
    WaitWindowScope wait;

    QDir().mkpath(m_settings.downloadFolder);
    QTemporaryDir work(QDir(m_settings.downloadFolder).filePath(QStringLiteral("check-XXXXXX")));
    if (!work.isValid()) {
        throw common::SystemPathError(
            QStringLiteral("Impossibile creare una cartella temporanea in «%1»: %2.")
                .arg(m_settings.downloadFolder, work.errorString()));
    }

    const RemoteTransaction remote = [this](const QString &command) {
        return m_link.remoteTransaction(command);
    };
    DatabaseUpdater database(
        remote, m_database,
        {m_settings.caption, work.path(), m_settings.logFile, m_settings.publicKey});
    bool reportNoUpdate = mode == Mode::FromMenu;

    const auto version =
        remote(QStringLiteral("VersioneCorrente|") + m_settings.ownVersion + QLatin1Char('|'));
    if (version.succeeded() && isNewerVersion(version.text, m_settings.ownVersion)) {
        reportNoUpdate = false;
        common::prompter().information(
            m_settings.caption,
            QStringLiteral("E` disponibile su Internet una nuova versione di Zelk.\r\rDopo che la "
                           "nuova versione sarà stata scaricata, il programma si riavvierà "
                           "automaticamente.\r\rPremere OK per procedere."));
        // The scripts up to the server's number run first, without a word: the new program
        // expects the database they make.
        database.run(false);
        NewVersionInstaller installer(
            remote, {m_settings.programFolder, work.path(), m_settings.publicKey});
        if (installer.fetchAndStart()) {
            // The updater takes the new program from here once the main window has gone.
            work.setAutoRemove(false);
            return Outcome::UpdaterStarted;
        }
    }

    if (database.run(true))
        reportNoUpdate = false;
    if (reportNoUpdate)
        common::prompter().information(m_settings.caption,
                                       QStringLiteral("Nessun aggiornamento disponibile"));
    return Outcome::Done;
}

} // namespace desk::updates
