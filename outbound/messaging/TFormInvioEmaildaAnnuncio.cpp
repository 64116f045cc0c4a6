/*
 * Sends one listing to the clients of the requests in the window's own request table.
 * PrepareListingMailing loads the listing into m_listing and the fields panel, tests the mail
 * server and enables the send buttons. PreselectUnsentRequests counts, for each request, the rows
 * already logged in RICHIESTE_EMAIL for this listing. prepareMessage builds one message from a
 * table row's client and m_listing. finishRun refreshes the searches and the table, then reports
 * the outcome.
 */
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"

#include "outbound/messaging/ListingFieldsPanel.h"
#include "outbound/messaging/MailingMessages.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "platform/db/Query.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

namespace outbound::messaging {

namespace {

// The joins are inner joins and include CLIENTI, so a listing missing its client, its town or
// either type returns no row.
const char *const kListingQuery =
    "select AI.id_annuncio_immobile, CO.NOME COMUNE, TI.descrizione TIPOLOGIA_IMMOBILE, "
    "TA.descrizione TIPOLOGIA_ANNUNCIO, AI.riferimento, AI.prezzo, AI.note_prezzo, AI.mq, "
    "AI.nr_locali, AI.nr_servizi, AI.localita, AI.nr_camere, AI.descrizione "
    "from annunci_immobili AI "
    "join clienti CL on CL.id_cliente=AI.id_cliente "
    "join comuni CO on CO.id_comune=AI.id_comune "
    "join tipologie_annunci TA on TA.id_tipologia_annuncio=AI.id_tipologia_annuncio "
    "join tipologie_immobili TI on TI.id_tipologia_immobile=AI.id_tipologia_immobile "
    "where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE";

desk::data::TDataModuleQueryComposte &dataModule()
{
    return *desk::common::mainWindowServices().dataModule();
}

// "#,##0.##": thousands separators, at most two decimals, no trailing zeros.
QString area(double value)
{
    // The value is formatted with two fixed decimals, then the pattern strips trailing zeros and a
    // bare comma. For example, 85.5 gives "85,50" and then "85,5"; 120 gives "120,00" and then
    // "120".
    static const QRegularExpression trailingZeros(QStringLiteral(",?0+$"));
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', 2).remove(trailingZeros);
}

} // namespace

TFormInvioEmaildaAnnuncio::TFormInvioEmaildaAnnuncio(QWidget *parent)
    : MailingForm(QStringLiteral("FormInvioEmaildaAnnuncio"),
                  QStringLiteral("Invio Email da Annuncio"), QStringLiteral("DBGridRichieste"),
                  parent),
      m_requests(dataModule().newRequestTable(this))
{
    m_fields = new ListingFieldsPanel(this);
    buildGrid(m_fields);
}

desk::data::MemTable &TFormInvioEmaildaAnnuncio::table() const
{
    return *m_requests;
}

QStringList TFormInvioEmaildaAnnuncio::gridColumns() const
{
    return {QStringLiteral("CLIENTE"),
            QStringLiteral("CLIENTE_EMAIL"),
            QStringLiteral("CLIENTE_TELSMS"),
            QStringLiteral("DATA_ULT_INVIO"),
            QStringLiteral("DATA_ULT_MODIFICA"),
            QStringLiteral("TIPOLOGIE_ANNUNCIO"),
            QStringLiteral("TIPOLOGIE_IMMOBILE"),
            QStringLiteral("COMUNI"),
            QStringLiteral("PREZZO_MIN"),
            QStringLiteral("PREZZO_MAX"),
            QStringLiteral("MQ_MIN"),
            QStringLiteral("MQ_MAX"),
            QStringLiteral("NR_LOCALI_MIN"),
            QStringLiteral("NR_LOCALI_MAX"),
            QStringLiteral("NR_SERVIZI_MIN"),
            QStringLiteral("NR_SERVIZI_MAX"),
            QStringLiteral("NR_CAMERE_MIN"),
            QStringLiteral("NR_CAMERE_MAX"),
            QStringLiteral("BOX_AUTO"),
            QStringLiteral("BALCONE"),
            QStringLiteral("TERRAZZO"),
            QStringLiteral("CANTINA"),
            QStringLiteral("GIARDINO"),
            QStringLiteral("CONDIZIONI"),
            QStringLiteral("ASCENSORE"),
            QStringLiteral("CONDIZIONATORE")};
}

void TFormInvioEmaildaAnnuncio::PrepareListingMailing(int listingId)
{
    // m_listing is reset first, so a listing that returns no row shows empty texts and zeros
    // rather than the previous listing's values.
    m_listing = ListingValues();
    m_listing.listingId = listingId;
    platform::db::Query q(transaction(), QString::fromLatin1(kListingQuery));
    q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    q.execute();
    int nrCamere = 0;
    if (q.next()) {
        m_listing.reference = q.asText("RIFERIMENTO");
        m_listing.town = q.asText("COMUNE");
        m_listing.locality = q.asText("LOCALITA");
        m_listing.propertyType = q.asText("TIPOLOGIA_IMMOBILE");
        m_listing.listingType = q.asText("TIPOLOGIA_ANNUNCIO");
        m_listing.area = q.asDouble("MQ");
        m_listing.rooms = q.asDouble("NR_LOCALI");
        m_listing.bathrooms = q.asDouble("NR_SERVIZI");
        m_listing.price = q.asDouble("PREZZO");
        m_listing.priceNote = q.asText("NOTE_PREZZO");
        m_listing.description = q.asText("DESCRIZIONE");
        // NR_CAMERE is kept apart from m_listing and is used only for the panel.
        nrCamere = q.asInt("NR_CAMERE");
    }
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // The values follow the panel's field order. Rooms and bathrooms go through
    // MessageTexts::plainNumber, and the area goes through area().
    const QStringList values{m_listing.reference,
                             m_listing.town,
                             m_listing.propertyType,
                             m_listing.listingType,
                             m_listing.locality,
                             italian.toCurrencyString(m_listing.price, QStringLiteral("€")),
                             area(m_listing.area),
                             MessageTexts::plainNumber(m_listing.rooms),
                             MessageTexts::plainNumber(m_listing.bathrooms),
                             QString::number(nrCamere)};
    m_fields->setValues(values);

    // The e-mail button depends on this test alone. Each address comes from its own row's
    // CLIENTE_EMAIL when that row's message is made.
    const bool smtp = loadOptionsAndTestSmtp();
    // The gateway route needs only the gateway's settings, not a mail server.
    const bool sms = options().smsConfigured() &&
                     (smtp || options().smsRoute == desk::options::SmsRoute::Gateway);
    enableSendButtons(smtp, sms);
}

void TFormInvioEmaildaAnnuncio::PreselectUnsentRequests()
{
    // The query is prepared once and bound again for each request the preselection asks about.
    platform::db::Query count(
        transaction(),
        QStringLiteral(
            "select count(*) N_INVII from RICHIESTE_EMAIL where "
            "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE and ID_RICHIESTA=:ID_RICHIESTA"));
    // The callback returns how many sends of this listing RICHIESTE_EMAIL already holds for the
    // given request.
    preselectUnsent([&](int requestId) {
        count.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), m_listing.listingId);
        count.bindInt(QStringLiteral("ID_RICHIESTA"), requestId);
        count.execute();
        // No result row counts as zero sends.
        const int n = count.next() ? count.asInt(0) : 0;
        // The query is closed after each count so it can run again for the next request.
        count.close();
        return n;
    });
}

OutgoingMessage TFormInvioEmaildaAnnuncio::prepareMessage(int rowId, Kind kind)
{
    const desk::data::MemTable &t = table();
    // The row id is a request id, and it is also logged as the request.
    const int row = t.findRecord(rowId);
    MailingRecipient recipient;
    recipient.clientName = t.value(row, QStringLiteral("CLIENTE")).toString();
    recipient.email = t.value(row, QStringLiteral("CLIENTE_EMAIL")).toString();
    recipient.smsPhone = t.value(row, QStringLiteral("CLIENTE_TELSMS")).toString();
    OutgoingMessage m = MailingMessages::make(kind, options(), recipient, m_listing, subjectText(),
                                              emailTemplateText(), smsTemplateText());
    m.rowId = rowId;
    m.log.requestId = rowId;
    // Only e-mails that make did not refuse carry the listing's main photo; an SMS gets no photo
    // path here.
    if (kind == Kind::Email && m.refusal.isEmpty())
        m.photoPath = mainPhotoPath(m_listing.listingId);
    return m;
}

void TFormInvioEmaildaAnnuncio::refreshSearches()
{
    using desk::common::SearchKind;
    desk::common::WindowCommands &commands = desk::common::windowCommands();
    desk::data::TDataModuleQueryComposte &module = dataModule();
    // The listing search is refreshed only when it is open, with this listing as the id. The
    // request search is refreshed with its current id, and then the window's own table is
    // reopened.
    if (commands.isSearchOpen(SearchKind::Listings))
        refreshSearchTable(module.memTableAnnunci(), SearchKind::Listings, m_listing.listingId);
    desk::data::MemTable &requests = module.memTableRichieste();
    refreshSearchTable(requests, SearchKind::Requests, requests.currentId());
    reopen(table());
}

void TFormInvioEmaildaAnnuncio::finishRun(const MailingResult &result)
{
    // An interrupted run refreshes the searches only if some message went out, then shows the
    // error text built from the result.
    if (!result.error.isEmpty()) {
        if (result.sent > 0)
            refreshSearches();
        desk::common::prompter().error(windowTitle(), MailingMessages::interruptedText(result));
        return;
    }
    // When nothing was sent there is only a warning, with no refresh and no new preselection.
    if (result.sent < 1) {
        desk::common::prompter().warning(windowTitle(), QStringLiteral("Nessun invio effettuato"));
        return;
    }
    refreshSearches();
    // The preselection runs again after the refresh, so the selection follows the sends just
    // logged.
    PreselectUnsentRequests();
    // The count is written in Italian form, so 12 sends read "Invio completato per 12 nominativi".
    desk::common::prompter().information(
        windowTitle(), QStringLiteral("Invio completato per ") +
                           QLocale(QLocale::Italian, QLocale::Italy).toString(result.sent) +
                           QStringLiteral(" nominativi"));
}

} // namespace outbound::messaging
