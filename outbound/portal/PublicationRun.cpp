/*
 * Drives one publication. The portal's list is downloaded into IMPORTAZIONE_ANNUNCI, the
 * comparison rows are read back and each is given an action, and then the actions are carried out
 * in order, with the bar advancing once per row. A new or changed listing sends its photos, video
 * files and XML description before the update command, and only a successful update marks it
 * published. Failures turn into questions, and a No ends the run with its work kept.
 */
#include "outbound/portal/PublicationRun.h"

#include "desk/media/PhotoForUpload.h"
#include "outbound/portal/PortalExchange.h"
#include "outbound/portal/PortalLimits.h"
#include "outbound/portal/PortalListTable.h"
#include "outbound/portal/PortalRunView.h"

#include "desk/common/Prompter.h"
#include "desk/media/MediaPaths.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalCsv.h"
#include "platform/exchange/PortalServerPaths.h"
#include "platform/exchange/PortalXml.h"
#include "platform/exchange/SafeFileName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace outbound::portal {

using desk::common::MessageIcon;
using desk::common::Reply;
using platform::exchange::PortalCommand;
using platform::exchange::PortalServerPaths;

namespace {

// One message serves every failure of the list download: the request, the transfer and the
// parsing.
const QString kListFailed =
    QStringLiteral("Impossibile scaricare l'Elenco degli Annunci dal Server di Zelk");

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// The name a file has on the server: its own, when the portal's commands can carry it.
QString serverFileName(const QString &storedPath)
{
    // The result is empty when the name cannot go into a command, and callers treat that as a file
    // they cannot send.
    const QString name = platform::exchange::safeLeafName(storedFileName(storedPath));
    return PortalCommand::isSendable(name) ? name : QString();
}

bool isAddress(const QString &link)
{
    return link.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The agency login is held as a copy, but the view is held by reference, so the view must outlive
// the run.
PublicationRun::PublicationRun(platform::db::Database &database,
                               const platform::exchange::AgencyLogin &agency, PortalRunView &view,
                               QString title)
    : m_store(database), m_agency(agency), m_view(view), m_title(std::move(title))
{
}

bool PublicationRun::askToGoOn(const QString &text)
{
    return PortalExchange::askToGoOn(m_title, text);
}

PublicationRun::Outcome PublicationRun::run()
{
    m_view.showPhase(QStringLiteral("Fase in corso: Lettura elenco Annunci da Server"));
    // Without a fresh list the comparison would use the previous one, so a failed fetch ends the
    // run before anything is sent.
    if (!fetchPortalList())
        return Outcome::Stopped;

    const QList<ComparisonRow> rows = m_store.comparison();
    QList<PublicationAction> actions;
    int deletes = 0;
    int news = 0;
    int changes = 0;
    // All actions are decided before any is carried out, so the counts in the question cover the
    // whole run, and actions[i] stays aligned with rows[i].
    for (const ComparisonRow &row : rows) {
        actions.append(publicationAction(row));
        // Each comparison adds 1 only when true: with the actions Delete, New, None, Delete the
        // counts end at 2, 1 and 0.
        deletes += actions.last() == PublicationAction::Delete;
        news += actions.last() == PublicationAction::New;
        changes += actions.last() == PublicationAction::Changed;
    }
    // Deleting on the portal cannot be undone from here: a list that went wrong (another
    // agency's, an empty one) must not wipe the agency's listings without a word.
    if (deletes > 0 &&
        !desk::common::prompter().askYesNo(
            m_title,
            QStringLiteral("La pubblicazione eliminerà da Vetrinova %1 annunci non più "
                           "pubblicabili (annunci nuovi da inviare: %2, modificati: %3).\r\r"
                           "Continuare?")
                .arg(deletes)
                .arg(news)
                .arg(changes),
            Reply::No, MessageIcon::Warning))
        return Outcome::Stopped;

    const QString sending = QStringLiteral("Fase in corso: Aggiornamento Annunci e Invio Foto");
    m_view.showPhase(sending);
    m_view.showProgress(int(rows.size()));
    // Each row gets its own try, so a listing that throws (such as an XML file that could not be
    // written) asks the user, and a Yes lets the next row go on.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Step step = Step::Next;
        try {
            step = act(rows[i], actions[i]);
        } catch (const std::exception &error) {
            if (!askToGoOn(QStringLiteral("Eccezione durante la pubblicazione di un annuncio\r\r"
                                          "Errore: ") +
                           QString::fromUtf8(error.what()) + QStringLiteral("\r\rContinuare?")))
                step = Step::Stop;
        }
        if (step == Step::Stop)
            return Outcome::Stopped;
        // sendDescription replaces the phase text for each listing, so the shared text is put back
        // before the bar moves.
        m_view.showPhase(sending);
        m_view.advanceProgress();
    }
    desk::common::prompter().information(m_title,
                                         QStringLiteral("Pubblicazione Annunci effettuata!"));
    return Outcome::Completed;
}

bool PublicationRun::fetchPortalList()
{
    desk::common::Prompter &ask = desk::common::prompter();
    const platform::exchange::ExchangeReply reply =
        PortalExchange::send(PortalCommand::elencoAnnunci(m_agency.agencyId, 1));
    if (!reply.succeeded()) {
        PortalExchange::tellFailure(reply, m_title, kListFailed);
        return false;
    }
    const PortalTempFile file(QStringLiteral(".csv"));
    // The reply's text is handed to receive together with a temporary .csv path and the byte cap.
    const auto received = PortalExchange::receive(reply.text, file.path(), kMaxListFileBytes);
    if (!received.succeeded()) {
        PortalExchange::tellFailure(received, m_title, kListFailed);
        return false;
    }
    try {
        // The read is limited by columns, size and record count, and require checks
        // ID_ANNUNCIO_IMMOBILE and RIFERIMENTO. Any PortalFileError raised in this block,
        // including one from the store, becomes a single error message.
        const platform::exchange::PortalCsv list =
            platform::exchange::PortalCsv::read(file.path(), {.columns = portalListColumns(),
                                                              .maxBytes = kMaxListFileBytes,
                                                              .maxRecords = kMaxListRecords});
        list.require({QStringLiteral("ID_ANNUNCIO_IMMOBILE")}, {QStringLiteral("RIFERIMENTO")});
        m_store.rewritePortalList(list);
    } catch (const platform::exchange::PortalFileError &error) {
        ask.error(m_title, kListFailed + QStringLiteral("\r\r") + error.message());
        return false;
    }
    return true;
}

PublicationRun::Step PublicationRun::act(const ComparisonRow &row, PublicationAction action)
{
    // None moves on at once, and New and Changed differ only in the operation passed on; Delete
    // leaves the switch to send the delete below.
    switch (action) {
    case PublicationAction::None:
        return Step::Next;
    case PublicationAction::New:
        return sendListing(row, ListingOperation::New);
    case PublicationAction::Changed:
        return sendListing(row, ListingOperation::Changed);
    case PublicationAction::Delete:
        break;
    }
    const auto reply =
        PortalExchange::send(PortalCommand::eliminaAnnuncio(m_agency.agencyId, row.portalId));
    if (reply.succeeded())
        return Step::Next;
    // A failed delete is asked about; a Yes leaves the listing on the portal, so the next
    // publication finds it to delete again.
    return PortalExchange::askToGoOnAfter(
               reply, m_title,
               QStringLiteral("Impossibile eliminare un Annuncio dal Server di "
                              "Zelk. Continuare?"))
               ? Step::Next
               : Step::Stop;
}

PublicationRun::Step PublicationRun::sendListing(const ComparisonRow &row,
                                                 ListingOperation operation)
{
    // Media go before the description; a Stop from any of them ends the whole run, while a Yes
    // after a failed file moves on to the next file.
    const PublishedListing listing = m_store.listing(row.localId);
    for (const desk::media::PhotoRow &photo : listing.photos) {
        if (sendPhoto(photo.path) == Step::Stop)
            return Step::Stop;
    }
    for (const desk::media::VideoRow &video : listing.videos) {
        if (sendVideo(video) == Step::Stop)
            return Step::Stop;
    }
    bool sent = false;
    if (sendDescription(listing, operation, row, &sent) == Step::Stop)
        return Step::Stop;
    // After a failed XML upload followed by a Yes, the listing is left as it is and no update
    // command is sent.
    if (!sent)
        return Step::Next;

    const std::optional<qint64> portalId =
        operation == ListingOperation::New ? std::nullopt : std::optional<qint64>(row.portalId);
    const platform::exchange::ExchangeReply reply = PortalExchange::send(
        PortalCommand::aggiornamentoAnnuncio(m_agency.agencyId, portalId, m_lastXmlName));
    if (!reply.succeeded()) {
        // The portal did not take the listing: it stays as it was here, so that the next
        // publication sends it again.
        return PortalExchange::askToGoOnAfter(
                   reply, m_title,
                   QStringLiteral("Impossibile aggiornare un Annuncio. Continuare?"))
                   ? Step::Next
                   : Step::Stop;
    }
    // ID_STORICO takes the id from the reply, so the next comparison sees historyId equal to
    // portalId and, if nothing else differs, leaves the row alone.
    m_store.markPublished(row.localId, platform::exchange::portalInteger(reply.text, 0));
    return Step::Next;
}

PublicationRun::Step PublicationRun::sendPhoto(const QString &storedPath)
{
    // The local file is resolved against the current media folders, but the server name comes from
    // the stored path itself.
    const QString local = desk::media::MediaPaths::current().resolve(storedPath);
    const QString name = serverFileName(storedPath);
    const desk::media::PhotoForUpload prepared(local);
    if (prepared.path().isEmpty() || name.isEmpty()) {
        return askToGoOn(QStringLiteral("Immagine non accettabile ") + quoted(storedPath) +
                         QStringLiteral("\r\rContinuare?"))
                   ? Step::Next
                   : Step::Stop;
    }
    const auto sent = PortalExchange::upload(prepared.path(),
                                             PortalServerPaths::mediaFile(m_agency.agencyId, name));
    if (!sent.succeeded()) {
        return PortalExchange::askToGoOnAfter(sent, m_title,
                                              QStringLiteral("Impossibile trasferire il file ") +
                                                  quoted(storedPath) +
                                                  QStringLiteral("\r\rContinuare?"))
                   ? Step::Next
                   : Step::Stop;
    }
    return Step::Next;
}

PublicationRun::Step PublicationRun::sendVideo(const desk::media::VideoRow &video)
{
    // The preview is optional: it is sent as a photo only when it is set and exists as a file, and
    // a refused preview can still stop the run.
    const desk::media::MediaPaths paths = desk::media::MediaPaths::current();
    if (!video.previewPath.isEmpty() && QFileInfo(paths.resolve(video.previewPath)).isFile()) {
        if (sendPhoto(video.previewPath) == Step::Stop)
            return Step::Stop;
    }
    // A video given as a web address has nothing to upload, and a local link whose file is missing
    // is skipped without a question.
    if (video.link.isEmpty() || isAddress(video.link))
        return Step::Next;
    const QString file = paths.resolve(video.link);
    if (!QFileInfo(file).isFile())
        return Step::Next;
    const QString name = serverFileName(video.link);
    platform::exchange::ExchangeReply sent; // a name that cannot be sent fails unsent
    if (!name.isEmpty())
        sent = PortalExchange::upload(file, PortalServerPaths::mediaFile(m_agency.agencyId, name));
    if (!sent.succeeded()) {
        return PortalExchange::askToGoOnAfter(sent, m_title,
                                              QStringLiteral("Impossibile trasferire il file ") +
                                                  quoted(video.link) +
                                                  QStringLiteral("\r\rContinuare?"))
                   ? Step::Next
                   : Step::Stop;
    }
    return Step::Next;
}

PublicationRun::Step PublicationRun::sendDescription(const PublishedListing &listing,
                                                     ListingOperation operation,
                                                     const ComparisonRow &row, bool *sent)
{
    *sent = false;
    m_view.showPhase(QStringLiteral("Fase in corso: Aggiornamento Annuncio"));
    // A new listing has no portal id, which becomes 0 in the server path below.
    const std::optional<qint64> portalId =
        operation == ListingOperation::New ? std::nullopt : std::optional<qint64>(row.portalId);
    const QByteArray xml =
        platform::exchange::writePortalXml(listingDescription(operation, portalId, listing));
    const PortalTempFile file(QStringLiteral(".xml"));
    {
        QFile out(file.path());
        // A short write counts as a failure; run() catches the runtime_error and asks whether to
        // go on with the next row.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(xml) != xml.size())
            throw std::runtime_error(QStringLiteral("Impossibile scrivere il file XML: %1")
                                         .arg(out.errorString())
                                         .toStdString());
    }
    // The name is taken only after the file is written, and it is kept for the update command that
    // sendListing sends next.
    m_lastXmlName = nextXmlName();
    const auto sentXml = PortalExchange::upload(
        file.path(),
        PortalServerPaths::xmlFile(m_agency.agencyId, portalId.value_or(0), m_lastXmlName));
    // On failure *sent stays false, so a Yes returns Next and sendListing skips the rest of this
    // listing.
    if (!sentXml.succeeded()) {
        return PortalExchange::askToGoOnAfter(sentXml, m_title,
                                              QStringLiteral("Impossibile trasferire il file ") +
                                                  quoted(file.path()) +
                                                  QStringLiteral(". Continuare?"))
                   ? Step::Next
                   : Step::Stop;
    }
    *sent = true;
    return Step::Next;
}

QString PublicationRun::nextXmlName()
{
    // The system's millisecond tick count names the file on the server; two files of one run
    // never share a name, even within one millisecond.
    QElapsedTimer clock;
    clock.start();
    // The count is cut to 32 bits and forced above the previous one: a reading of 5000 after 5000
    // gives 5001.
    quint32 tick = quint32(clock.msecsSinceReference());
    if (tick <= m_lastTick)
        tick = m_lastTick + 1;
    m_lastTick = tick;
    // The number is padded to ten digits, so tick 5001 becomes "0000005001.xml".
    return QStringLiteral("%1.xml").arg(tick, 10, 10, QLatin1Char('0'));
}

} // namespace outbound::portal
