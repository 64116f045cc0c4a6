#include "desk/updates/UpdateCheck.h"

#include "desk/common/Prompter.h"
#include "desk/common/SystemPaths.h"
#include "desk/common/VersionText.h"
#include "desk/common/WaitWindowScope.h"
#include "desk/updates/DatabaseUpdater.h"
#include "desk/updates/ExchangeLink.h"
#include "desk/updates/NewVersionInstaller.h"
#include "platform/exchange/SignatureCheck.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace desk::updates {

namespace {

const QString kNotVerifiable = QStringLiteral(
    "Questa versione del programma non può verificare la firma degli aggiornamenti (non "
    "contiene la chiave pubblica): nessun aggiornamento viene scaricato né installato.");

} // namespace

UpdateCheck::UpdateCheck(ExchangeLink &link, platform::db::Database &database, Settings settings)
    : m_link(link), m_database(database), m_settings(std::move(settings))
{
}

UpdateCheck::Outcome UpdateCheck::run(Mode mode)
{
    std::optional<ShortTimeoutScope> shortTimeouts;
    if (mode == Mode::AtStart)
        shortTimeouts.emplace(m_link);
    common::WaitWindowScope wait;

    QDir().mkpath(m_settings.downloadFolder);
    QTemporaryDir work(QDir(m_settings.downloadFolder).filePath(QStringLiteral("check-XXXXXX")));
    if (!work.isValid()) {
        throw common::SystemPathError(
            QStringLiteral("Impossibile creare una cartella temporanea in «%1»: %2.")
                .arg(m_settings.downloadFolder, work.errorString()));
    }

    // A build without its key could download but never install: it offers nothing, and says
    // why when asked.
    if (!platform::exchange::isUsablePublicKey(m_settings.publicKey)) {
        m_link.appendConnectionLog(QStringLiteral("Aggiornamenti non verificabili: manca la "
                                                  "chiave pubblica delle firme"));
        if (mode == Mode::FromMenu)
            common::prompter().information(m_settings.caption, kNotVerifiable);
        return Outcome::Done;
    }

    // Why the check could not talk to the server: "nothing new" is said only when it could.
    // A check the user broke off ("Annulla") says nothing at all: the user knows why.
    QString unreachable;
    bool cancelled = false;
    RemoteExchange remote;
    remote.transaction = [&](const QString &command) {
        const platform::exchange::ExchangeReply reply = m_link.remoteTransaction(command);
        if (unreachable.isEmpty())
            unreachable = m_link.lastFailure();
        cancelled = cancelled || reply.cancelled;
        return reply;
    };
    remote.receiveFile = [&](const QString &serverFile, const QString &localFile, qint64 maxBytes) {
        const platform::exchange::ExchangeReply reply =
            m_link.receiveFile(serverFile, localFile, maxBytes);
        cancelled = cancelled || reply.cancelled;
        return reply;
    };
    DatabaseUpdater database(
        remote, m_database,
        {m_settings.caption, work.path(), m_settings.logFile, m_settings.publicKey});
    bool reportNoUpdate = mode == Mode::FromMenu;

    const auto version = remote.transaction(QStringLiteral("VersioneCorrente|") +
                                            m_settings.ownVersion + QLatin1Char('|'));
    if (version.succeeded() && common::isNewerVersion(version.text, m_settings.ownVersion)) {
        reportNoUpdate = false;
        common::prompter().information(
            m_settings.caption,
            QStringLiteral("E` disponibile su Internet una nuova versione di Zelk.\r\rDopo che la "
                           "nuova versione sarà stata scaricata, il programma si riavvierà "
                           "automaticamente.\r\rPremere OK per procedere."));
        // The scripts up to the server's number run first, without a word: the new program
        // expects the database they make.
        database.run(false);
        NewVersionInstaller installer(remote, {m_settings.programFolder, work.path(),
                                               m_settings.ownVersion, m_settings.publicKey});
        if (installer.fetchAndStart()) {
            // The updater takes the new program from here once the main window has gone.
            work.setAutoRemove(false);
            return Outcome::UpdaterStarted;
        }
    }

    if (database.run(true))
        reportNoUpdate = false;
    if (cancelled)
        return Outcome::Done;
    if (reportNoUpdate && !unreachable.isEmpty()) {
        common::prompter().error(
            m_settings.caption,
            QStringLiteral("Impossibile verificare la disponibilità di aggiornamenti: il server "
                           "degli aggiornamenti non è raggiungibile.\r\r%1")
                .arg(unreachable));
    } else if (reportNoUpdate) {
        common::prompter().information(m_settings.caption,
                                       QStringLiteral("Nessun aggiornamento disponibile"));
    }
    return Outcome::Done;
}

} // namespace desk::updates
