/*
 * Brings the database up to the newest update number the exchange server announces, one script at
 * a time. run asks for the target with the number stored in OPZIONI.AGG_DB, then loops: each round
 * downloads the next script through downloadUpdate with the settings' public key, runs it with
 * failing statements skipped and logged, and rereads the stored number. Only the script itself
 * advances that number. The loop ends at the target, on a failed download or run, or when a script
 * leaves the number where it was; m_stalledAt keeps that number from being retried for the life of
 * the object.
 */
#include "desk/updates/DatabaseUpdater.h"

#include "desk/common/Prompter.h"
#include "platform/db/Query.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/SafeFileName.h"
#include "platform/files/FileAppend.h"
#include "platform/text/Cp1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace desk::updates {

using platform::exchange::ExchangeReply;

namespace {

// `logError` is why the details could not be written to the log, empty when they were.
QString skippedText(qsizetype count, const QString &logFile, const QString &logError)
{
    // A count of 1 takes the singular text; 3 gives "3 istruzioni non sono riuscite…".
    const QString what = count == 1
                             ? QStringLiteral("1 istruzione non è riuscita ed è stata saltata")
                             : QStringLiteral("%1 istruzioni non sono riuscite e sono state "
                                              "saltate")
                                   .arg(count);
    // A non-empty reason replaces the pointer to the log file with why it could not be written.
    if (!logError.isEmpty())
        return what + QStringLiteral("; i dettagli non si sono potuti scrivere nel file «%1»: %2.")
                          .arg(logFile, logError);
    return what + QStringLiteral("; i dettagli sono nel file «%1».").arg(logFile);
}

} // namespace

DatabaseUpdater::DatabaseUpdater(RemoteExchange remote, platform::db::Database &database,
                                 Settings settings)
    : m_remote(std::move(remote)), m_database(database), m_settings(std::move(settings))
{
}

// Reread after every script, since the scripts change it; a missing row gives 0.
int DatabaseUpdater::storedNumber(platform::db::Database &database)
{
    platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
    platform::db::Query query(transaction,
                              QStringLiteral("select AGG_DB from OPZIONI where ID=:ID"));
    query.bindInt(QStringLiteral("ID"), 0);
    query.execute();
    const int number = query.next() ? query.asInt(0) : 0;
    query.close();
    transaction.commit();
    return number;
}

bool DatabaseUpdater::run(bool announced)
{
    // The request carries the current stored number.
    const ExchangeReply newest = m_remote.transaction(
        QStringLiteral("LeggiAggiornamentiDB|%1|").arg(storedNumber(m_database)));
    if (!newest.succeeded())
        return false;
    bool isNumber = false;
    int target = newest.text.trimmed().toInt(&isNumber);
    // A reply that is no number gives target 0, which any stored number of 0 or more already
    // reaches, so nothing runs.
    if (!isNumber)
        target = 0;

    bool told = false;
    for (;;) {
        const int number = storedNumber(m_database);
        // A number that stalled earlier, in this call or a previous one, stops the loop instead of
        // downloading the same script again.
        if (number >= target || number == m_stalledAt)
            break;
        // The script is asked for by the current number and run as the next: stored 41 asks for
        // ScaricaAggiornamentiDB|41| and runs as script 42.
        const int next = number + 1;
        if (announced) {
            told = true;
            common::prompter().information(
                m_settings.caption,
                QStringLiteral("E` disponibile su Internet l'aggiornamento del Database di Zelk "
                               "n° %1. Premere Ok per scaricarlo.")
                    .arg(next));
        }
        const ExchangeReply script =
            m_remote.transaction(QStringLiteral("ScaricaAggiornamentiDB|%1|").arg(number));
        // The reply text is the script's file name on the server.
        if (!script.succeeded() || !runScript(next, script.text, announced))
            break;
        const int reached = storedNumber(m_database);
        // The stall message is shown even when the run was not announced, and true is returned
        // because the user has been told.
        if (reached <= number) {
            m_stalledAt = number;
            common::prompter().error(
                m_settings.caption,
                QStringLiteral("Dopo l'aggiornamento del Database n° %1 il Database risulta "
                               "ancora al n° %2: gli aggiornamenti successivi non sono stati "
                               "eseguiti.\r\rRivolgersi all'assistenza di Zelk.")
                    .arg(next)
                    .arg(reached));
            return true;
        }
    }
    // True only when announced and at least one round began.
    return told;
}

// Returns false only when the script could not be got; statements that fail inside it still give
// true.
bool DatabaseUpdater::runScript(int number, const QString &serverFile, bool announced)
{
    // The server's name is reduced to a leaf name, empty when it is unsafe, so the local copy
    // stays inside the work folder.
    const QString leaf = platform::exchange::safeLeafName(serverFile);
    if (leaf.isEmpty()) {
        qWarning("Zelk: the exchange server named the update script %d %s, which is no safe "
                 "file name",
                 number, qUtf8Printable(serverFile));
        return false;
    }
    const QString local = QDir(m_settings.workFolder).filePath(leaf);
    QByteArray bytes;
    QString why;
    if (!downloadUpdate(m_remote, serverFile, local,
                        {platform::exchange::UpdateKind::Script, number, {}}, m_settings.publicKey,
                        &bytes, &why)) {
        qWarning("Zelk: the update script %d is not run: %s", number, qUtf8Printable(why));
        return false;
    }
    // The downloaded file and its manifest are removed once the bytes are in memory, before the
    // script runs.
    QFile::remove(local);
    QFile::remove(platform::exchange::manifestFileName(local));

    const QString script = platform::text::decodeCp1252(bytes);
    // A script without a statement is not run, and says nothing; it raised nothing either.
    if (platform::db::ScriptRunner::split(script).isEmpty())
        return true;
    const platform::db::ScriptResult result = platform::db::ScriptRunner::run(
        m_database, script, platform::db::ScriptRunner::OnError::Skip);
    QString failures;
    for (const platform::db::ScriptFailure &failure : result.failures) {
        // Each failure gives "riga 12: <error>", then the statement, then a blank line.
        failures += QStringLiteral("riga %1: %2\n%3\n\n")
                        .arg(failure.statement.line)
                        .arg(failure.error, failure.statement.text);
    }
    // The log is written whenever statements failed, announced or not.
    const QString logError = failures.isEmpty() ? QString() : logFailures(number, failures);
    if (announced) {
        QString text = QStringLiteral("Aggiornamento del Database n° %1 effettuato!").arg(number);
        if (!result.failures.isEmpty())
            text += QStringLiteral("\r\r") +
                    skippedText(result.failures.size(), m_settings.logFile, logError);
        common::prompter().information(m_settings.caption, text);
    }
    return true;
}

// Returns an empty string when the entry was written, otherwise the reason, with a fixed text when
// appendToFile gives none.
QString DatabaseUpdater::logFailures(int number, const QString &failures)
{
    // The log's folder is created first, since appending needs it to exist.
    QDir().mkpath(QFileInfo(m_settings.logFile).absolutePath());
    const QByteArray entry =
        (QStringLiteral("== %1 - Aggiornamento del Database n° %2, istruzioni saltate:\n")
             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
             .arg(number) +
         failures)
            .toUtf8();
    // The data folder is shared by every seat: a link planted at the log's name is refused.
    QString error;
    if (!platform::files::appendToFile(m_settings.logFile, entry, &error)) {
        // On failure the skipped statements go to the warning output, so the details are still
        // recorded.
        qWarning("Zelk: the skipped statements of the update script %d cannot be written to %s: "
                 "%s\n%s",
                 number, qUtf8Printable(m_settings.logFile), qUtf8Printable(error),
                 qUtf8Printable(failures));
        return error.isEmpty() ? QStringLiteral("errore sconosciuto") : error;
    }
    return QString();
}

} // namespace desk::updates
