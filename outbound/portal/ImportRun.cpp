/*
 * Runs an import from the portal: the chosen parts in the order clients, requests, listings, and
 * then the agency flag. Each part downloads a CSV through PortalExchange into a temporary file,
 * reads it within size and record limits, and writes it on its own transaction. A part that
 * returns Stop ends the run before the flag. Failures and skips counted by the requests and
 * listings parts decide whether the user must confirm before the flag is sent.
 */
#include "outbound/portal/ImportRun.h"

#include "outbound/portal/ClientImport.h"
#include "outbound/portal/ImportListStore.h"
#include "outbound/portal/ListingImport.h"
#include "outbound/portal/PortalExchange.h"
#include "outbound/portal/PortalLimits.h"
#include "outbound/portal/PortalListTable.h"
#include "outbound/portal/PortalRunView.h"
#include "outbound/portal/RequestImport.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalCsv.h"

namespace outbound::portal {

using desk::common::MessageIcon;
using desk::common::Reply;
using platform::exchange::PortalCommand;
using platform::exchange::PortalCsv;

namespace {

const QString kListFailed =
    QStringLiteral("Impossibile scaricare l'Elenco degli Annunci dal Server di Zelk");

} // namespace

ImportRun::ImportRun(platform::db::Database &database,
                     const platform::exchange::AgencyLogin &agency, Parts parts,
                     PortalRunView &view, QString title)
    : m_database(database), m_agency(agency), m_parts(parts), m_view(view),
      m_title(std::move(title))
{
}

ImportRun::Outcome ImportRun::run()
{
    if (m_parts.clients && importClients() == Part::Stop)
        return Outcome::Stopped;
    if (m_parts.requests && importRequests() == Part::Stop)
        return Outcome::Stopped;
    // If the listings part is not chosen, the run ends as Stopped and the flag is never sent.
    if (!m_parts.listings || importListings() == Part::Stop)
        return Outcome::Stopped;
    // With 2 failures and 1 skip, for example, the user is asked whether to send the flag anyway,
    // with No as the default. No stops the run.
    if (m_failures + m_skips > 0 &&
        !desk::common::prompter().askYesNo(
            m_title,
            QStringLiteral("L'importazione non è stata completa: %1 errori, %2 elementi non "
                           "importati.\r\rDopo l'aggiornamento del Flag Agenzia Vetrinova non "
                           "consentirà una nuova importazione. Aggiornare comunque il Flag "
                           "Agenzia?")
                .arg(m_failures)
                .arg(m_skips),
            Reply::No, MessageIcon::Warning))
        return Outcome::Stopped;
    if (!sendFlag())
        return Outcome::Stopped;
    desk::common::prompter().information(m_title,
                                         QStringLiteral("Importazione completata con successo!"));
    // When a data module exists, its in-memory listings table is closed after a completed run.
    if (desk::data::TDataModuleQueryComposte *module =
            desk::common::mainWindowServices().dataModule())
        module->memTableAnnunci().close();
    return Outcome::Completed;
}

bool ImportRun::fetch(const QString &command, const QString &noReply, const QString &noFile,
                      const QString &localFile)
{
    // The command's reply text is passed to receive() together with the local path and the size
    // cap.
    const platform::exchange::ExchangeReply reply = PortalExchange::send(command);
    if (!reply.succeeded()) {
        PortalExchange::tellFailure(reply, m_title, noReply);
        // The user has already been told at this point. The caller only has to stop.
        return false;
    }
    // A part whose file does not arrive ends the import: going on would send the flag after
    // an import that left out everything of that part.
    const auto received = PortalExchange::receive(reply.text, localFile, kMaxListFileBytes);
    if (!received.succeeded()) {
        PortalExchange::tellFailure(received, m_title, noFile);
        return false;
    }
    return true;
}

ImportRun::Part ImportRun::importClients()
{
    const QString noFile = QStringLiteral("Impossibile trasferire i Clienti dal Server di Zelk");
    // The temporary file lasts until this function returns.
    const PortalTempFile file(QStringLiteral(".csv"));
    if (!fetch(PortalCommand::importaClienti(m_agency.agencyId),
               QStringLiteral("Impossibile leggere i Clienti dal Server di Zelk"), noFile,
               file.path()))
        return Part::Stop;
    PortalCsv clients;
    try {
        clients = PortalCsv::read(file.path(), {.columns = ClientImport::fileColumns(),
                                                .maxBytes = kMaxListFileBytes,
                                                .maxRecords = kMaxListRecords});
        // Refuses a file that lacks the ID_STORICO column; that error is caught just below.
        clients.require({QStringLiteral("ID_STORICO")});
    } catch (const platform::exchange::PortalFileError &error) {
        desk::common::prompter().error(m_title, noFile + QStringLiteral("\r\r") + error.message());
        return Part::Stop;
    }
    m_view.showPhase(QStringLiteral("Fase in corso: Importazione Clienti"));
    m_view.showProgress(clients.size());
    platform::db::Transaction transaction(m_database);
    ClientImport import(transaction);
    // Clients have no savepoint of their own: an exception from import() leaves this function
    // before the commit.
    for (const auto &client : clients.records()) {
        import.import(client);
        m_view.advanceProgress();
    }
    transaction.commit();
    return Part::Done;
}

ImportRun::Part ImportRun::importRequests()
{
    const QString noFile = QStringLiteral("Impossibile trasferire le Richieste dal Server di Zelk");
    const PortalTempFile file(QStringLiteral(".csv"));
    if (!fetch(PortalCommand::importaRichieste(m_agency.agencyId),
               QStringLiteral("Impossibile leggere le Richieste dal Server di Zelk"), noFile,
               file.path()))
        return Part::Stop;
    PortalCsv requests;
    try {
        requests = PortalCsv::read(file.path(), {.columns = RequestImport::fileColumns(),
                                                 .maxBytes = kMaxListFileBytes,
                                                 .maxRecords = kMaxListRecords});
        requests.require({QStringLiteral("ID_RICHIESTA_GENERICA")});
    } catch (const platform::exchange::PortalFileError &error) {
        desk::common::prompter().error(m_title, noFile + QStringLiteral("\r\r") + error.message());
        return Part::Stop;
    }
    // Requests are imported in ascending ID_RICHIESTA_GENERICA order.
    requests.sortByInteger(QStringLiteral("ID_RICHIESTA_GENERICA"));
    m_view.showPhase(QStringLiteral("Fase in corso: Importazione Richieste"));
    m_view.showProgress(requests.size());
    platform::db::Transaction transaction(m_database);
    RequestImport import(transaction);
    Part part = Part::Done;
    for (const auto &request : requests.records()) {
        try {
            // One savepoint per request, released only after import() returns. An exception skips
            // the release, and only that request counts as failed.
            platform::db::SavepointScope save(transaction, QStringLiteral("ZELK_RICHIESTA"));
            if (import.import(request) == RequestImport::Outcome::Skipped)
                ++m_skips;
            save.release();
        } catch (const std::exception &error) {
            ++m_failures;
            // Yes (the default) goes on to the next request. No ends the part, and the failed row
            // does not advance the progress.
            if (!desk::common::prompter().askYesNo(
                    m_title,
                    QStringLiteral("Impossibile importare una richiesta (id=") +
                        request.text(QStringLiteral("ID_RICHIESTA_GENERICA")) +
                        QStringLiteral(") per il seguente errore:\r\r") +
                        QString::fromUtf8(error.what()) + QStringLiteral("\r\rContinuare?"),
                    Reply::Yes, MessageIcon::Error)) {
                part = Part::Stop;
                break;
            }
        }
        m_view.advanceProgress();
    }
    // What was written stays, also when the user ended the part.
    transaction.commit();
    // When a data module exists, its in-memory requests table is closed once the part is
    // committed.
    if (desk::data::TDataModuleQueryComposte *module =
            desk::common::mainWindowServices().dataModule())
        module->memTableRichieste().close();
    return part;
}

ImportRun::Part ImportRun::importListings()
{
    desk::common::Prompter &ask = desk::common::prompter();
    platform::db::Transaction transaction(m_database);
    ImportListStore list(transaction);
    bool resume = false;
    // Unfinished rows give a choice: Yes resumes the stored list, No fetches and rewrites it, and
    // Cancel stops the import.
    if (list.unfinishedCount() > 0) {
        const Reply answer =
            ask.askYesNoCancel(m_title,
                               QStringLiteral("La precedente importazione non è stata completata "
                                              "correttamente. Mantenere gli annunci già "
                                              "scaricati e procedere con il restart?"),
                               Reply::Yes, MessageIcon::Warning);
        if (answer == Reply::Cancel) {
            // Every exit from this part commits the transaction first, as the later ones do too.
            transaction.commit();
            return Part::Stop;
        }
        resume = answer == Reply::Yes;
    }
    if (!resume) {
        const PortalTempFile file(QStringLiteral(".csv"));
        if (!fetch(PortalCommand::elencoAnnunci(m_agency.agencyId, 0), kListFailed, kListFailed,
                   file.path())) {
            transaction.commit();
            return Part::Stop;
        }
        try {
            const PortalCsv portalList =
                PortalCsv::read(file.path(), {.columns = portalListColumns(),
                                              .maxBytes = kMaxListFileBytes,
                                              .maxRecords = kMaxListRecords});
            portalList.require({QStringLiteral("ID_ANNUNCIO_IMMOBILE")},
                               {QStringLiteral("RIFERIMENTO")});
            // rewrite() commits on its own, and keeps the old list if storing the new one fails.
            list.rewrite(portalList);
        } catch (const platform::exchange::PortalFileError &error) {
            ask.error(m_title, kListFailed + QStringLiteral("\r\r") + error.message());
            transaction.commit();
            return Part::Stop;
        }
    }
    ListingImport import(transaction, m_agency.agencyId, m_title,
                         desk::common::mainWindowServices().photoFolder());
    import.prepareCatchAllClient();
    const QList<ImportRow> rows = list.rows();
    m_view.showPhase(QStringLiteral("Fase in corso: Importazione Annunci"));
    m_view.showProgress(int(rows.size()));
    Part part = Part::Done;
    for (const ImportRow &row : rows) {
        // On Stop, the rows already done keep their progress through the commit below, so a later
        // run finds unfinished rows and can resume.
        if (import.importRow(row) == ListingImport::Result::Stop) {
            part = Part::Stop;
            break;
        }
        m_view.advanceProgress();
    }
    // The listing counts are added to those of the requests part, and run() then uses them before
    // sending the flag.
    m_failures += import.failures();
    m_skips += import.skips();
    transaction.commit();
    return part;
}

bool ImportRun::sendFlag()
{
    // Returns true only when the portal accepts the flag; otherwise it tells the user and returns
    // false.
    const auto reply = PortalExchange::send(PortalCommand::aggiornaFlagAgenzia(m_agency.agencyId));
    if (reply.succeeded())
        return true;
    PortalExchange::tellFailure(reply, m_title,
                                QStringLiteral("Impossibile aggiornare il Flag Agenzia"));
    return false;
}

} // namespace outbound::portal
