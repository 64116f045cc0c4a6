/*
 * Sends listings to one request's client, picked from the window's own table of listings.
 * PrepareRequestMailing reads the client from CLIENTI into m_recipient and the header, marks the
 * SMS phone, tests the mail server and enables the buttons. PreselectUnsentListings counts, for
 * each listing, the rows already logged in RICHIESTE_EMAIL for this request. prepareMessage builds
 * each message from m_recipient and a listing row of the table. finishRun refreshes the searches
 * and the table, preselects again and reports.
 */
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "platform/db/Query.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace outbound::messaging {

namespace {

desk::data::TDataModuleQueryComposte &dataModule()
{
    return *desk::common::mainWindowServices().dataModule();
}

// Each header field made here is a read-only line edit with an object name.
QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFormInvioEmaildaRichiesta::TFormInvioEmaildaRichiesta(QWidget *parent)
    : MailingForm(QStringLiteral("FormInvioEmaildaRichiesta"),
                  QStringLiteral("Invio Email da Richiesta"), QStringLiteral("DBGridAnnunci"),
                  parent),
      m_listings(dataModule().newListingTable(this))
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto *layout = new QGridLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Cliente:"), top), 0, 0);
    m_client = readOnlyEdit(QStringLiteral("EditDescr"), top);
    layout->addWidget(m_client, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Telefoni:"), top), 1, 0, Qt::AlignTop);
    // There are three phone rows, grid rows 1 to 3, each with an "<== SMS" mark beside it. The
    // marks stay hidden until PrepareRequestMailing shows the one chosen for SMS.
    for (int i = 0; i < 3; ++i) {
        QLineEdit *phone = readOnlyEdit(QStringLiteral("EditTelefono%1").arg(i + 1), top);
        auto *mark = new QLabel(QStringLiteral("<== SMS"), top);
        mark->setObjectName(QStringLiteral("LabelSMS%1").arg(i + 1));
        mark->setVisible(false);
        layout->addWidget(phone, 1 + i, 1);
        layout->addWidget(mark, 1 + i, 2);
        m_phones << phone;
        m_smsMarks << mark;
    }
    layout->addWidget(new QLabel(QStringLiteral("E-Mail:"), top), 4, 0);
    m_email = readOnlyEdit(QStringLiteral("EditEmail"), top);
    layout->addWidget(m_email, 4, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 2);
    buildGrid(top);
}

desk::data::MemTable &TFormInvioEmaildaRichiesta::table() const
{
    return *m_listings;
}

QStringList TFormInvioEmaildaRichiesta::gridColumns() const
{
    return {QStringLiteral("COMUNE"),
            QStringLiteral("LOCALITA"),
            QStringLiteral("N_INCROCI"),
            QStringLiteral("TIPOLOGIA_IMMOBILE"),
            QStringLiteral("TIPOLOGIA_ANNUNCIO"),
            QStringLiteral("RIFERIMENTO"),
            QStringLiteral("PREZZO"),
            QStringLiteral("NOTE_PREZZO"),
            QStringLiteral("DESCRIZIONE"),
            QStringLiteral("MQ"),
            QStringLiteral("NR_LOCALI"),
            QStringLiteral("NR_SERVIZI"),
            QStringLiteral("NR_CAMERE"),
            QStringLiteral("BOX_AUTO"),
            QStringLiteral("MQ_BOX"),
            QStringLiteral("BALCONE"),
            QStringLiteral("TERRAZZO"),
            QStringLiteral("CANTINA"),
            QStringLiteral("GIARDINO"),
            QStringLiteral("MQ_GIARDINO"),
            QStringLiteral("CONDIZIONI"),
            QStringLiteral("ASCENSORE"),
            QStringLiteral("CONDIZIONATORE")};
}

void TFormInvioEmaildaRichiesta::PrepareRequestMailing(int requestId, int clientId)
{
    m_requestId = requestId;
    // The recipient is reset, so a client id with no row leaves an empty recipient rather than the
    // previous one.
    m_recipient = MailingRecipient();
    platform::db::Query q(transaction(),
                          QStringLiteral("select * from CLIENTI where ID_CLIENTE=:ID_CLIENTE"));
    q.bindInt(QStringLiteral("ID_CLIENTE"), clientId);
    q.execute();
    // TEL_X_SMS picks which of the three phones takes SMS; it stays 0 when no client row is found.
    int smsPhone = 0;
    QStringList phones{QString(), QString(), QString()};
    if (q.next()) {
        m_recipient.clientName = q.asText("DESCR");
        m_recipient.email = q.asText("EMAIL");
        for (int i = 0; i < 3; ++i)
            phones[i] = q.asText(QStringLiteral("TELEFONO%1").arg(i + 1));
        smsPhone = q.asInt("TEL_X_SMS");
    }
    // The display name is the client's name, else the address itself (which leaves the
    // bare address in the header).
    m_recipient.displayName =
        m_recipient.clientName.isEmpty() ? m_recipient.email : m_recipient.clientName;
    // Only values 1 to 3 choose a phone: TEL_X_SMS 2 gives phones[1], the second phone. Any other
    // value leaves no SMS number.
    m_recipient.smsPhone = smsPhone >= 1 && smsPhone <= 3 ? phones[smsPhone - 1] : QString();
    m_client->setText(m_recipient.clientName);
    m_email->setText(m_recipient.email);
    for (int i = 0; i < 3; ++i) {
        m_phones[i]->setText(phones[i]);
        // At most one mark is visible, beside the chosen phone.
        m_smsMarks[i]->setVisible(smsPhone == i + 1);
    }

    const bool smtp = loadOptionsAndTestSmtp();
    // E-mail also needs the client's address, since every message goes to this one client.
    const bool email = smtp && !m_recipient.email.isEmpty();
    // SMS needs the SMS options and a positive TEL_X_SMS. Unless the route is the gateway, it also
    // needs a working mail server.
    const bool sms = options().smsConfigured() && smsPhone > 0 &&
                     (smtp || options().smsRoute == desk::options::SmsRoute::Gateway);
    enableSendButtons(email, sms);
}

void TFormInvioEmaildaRichiesta::PreselectUnsentListings()
{
    // The query is prepared once and bound again for each listing asked about.
    platform::db::Query count(
        transaction(),
        QStringLiteral(
            "select count(*) N_INVII from RICHIESTE_EMAIL where "
            "ID_RICHIESTA=:ID_RICHIESTA and ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
    // The callback returns how many times RICHIESTE_EMAIL logs this request with the given
    // listing; no result row counts as zero.
    preselectUnsent([&](int listingId) {
        count.bindInt(QStringLiteral("ID_RICHIESTA"), m_requestId);
        count.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
        count.execute();
        const int n = count.next() ? count.asInt(0) : 0;
        // The query is closed after each count so it can run again for the next listing.
        count.close();
        return n;
    });
}

OutgoingMessage TFormInvioEmaildaRichiesta::prepareMessage(int rowId, Kind kind)
{
    const desk::data::MemTable &t = table();
    // The row id is a listing id. The listing's values come from this table's row, not from the
    // database.
    const int row = t.findRecord(rowId);
    // text and number read the named column of that row as a string or as a double.
    auto text = [&](const char *column) { return t.value(row, QLatin1String(column)).toString(); };
    auto number = [&](const char *column) {
        return t.value(row, QLatin1String(column)).toDouble();
    };
    ListingValues listing;
    listing.listingId = rowId;
    listing.reference = text("RIFERIMENTO");
    listing.town = text("COMUNE");
    listing.locality = text("LOCALITA");
    listing.propertyType = text("TIPOLOGIA_IMMOBILE");
    listing.listingType = text("TIPOLOGIA_ANNUNCIO");
    listing.area = number("MQ");
    listing.rooms = number("NR_LOCALI");
    listing.bathrooms = number("NR_SERVIZI");
    listing.price = number("PREZZO");
    listing.priceNote = text("NOTE_PREZZO");
    listing.description = text("DESCRIZIONE");
    OutgoingMessage m = MailingMessages::make(kind, options(), m_recipient, listing, subjectText(),
                                              emailTemplateText(), smsTemplateText());
    m.rowId = rowId;
    // The log's request is always the window's request; the row gives only the listing.
    m.log.requestId = m_requestId;
    // Only e-mails that make did not refuse carry the main photo of the row's listing.
    if (kind == Kind::Email && m.refusal.isEmpty())
        m.photoPath = mainPhotoPath(rowId);
    return m;
}

void TFormInvioEmaildaRichiesta::refreshSearches()
{
    using desk::common::SearchKind;
    desk::data::TDataModuleQueryComposte &module = dataModule();
    desk::data::MemTable &listings = module.memTableAnnunci();
    // The listing search is refreshed with its current id and the window's own table is reopened.
    // The request search is refreshed, with this request, only when it is open.
    refreshSearchTable(listings, SearchKind::Listings, listings.currentId());
    reopen(table());
    if (desk::common::windowCommands().isSearchOpen(SearchKind::Requests))
        refreshSearchTable(module.memTableRichieste(), SearchKind::Requests, m_requestId);
}

void TFormInvioEmaildaRichiesta::finishRun(const MailingResult &result)
{
    // An interrupted run refreshes only if something was sent, then shows the error built from the
    // result.
    if (!result.error.isEmpty()) {
        if (result.sent > 0)
            refreshSearches();
        desk::common::prompter().error(windowTitle(), MailingMessages::interruptedText(result));
        return;
    }
    // Unlike the listing form, the refresh and preselection run even when nothing was sent; only
    // the closing message differs.
    refreshSearches();
    PreselectUnsentListings();
    // A run that sent nothing says so, rather than "completed with success".
    if (result.sent < 1)
        desk::common::prompter().warning(windowTitle(), QStringLiteral("Nessun invio effettuato"));
    else
        desk::common::prompter().information(windowTitle(),
                                             QStringLiteral("Invio completato con successo!"));
}

} // namespace outbound::messaging
