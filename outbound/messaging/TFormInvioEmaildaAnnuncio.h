#pragma once

#include "outbound/messaging/MailingForm.h"
#include "outbound/messaging/MessageTexts.h"

class QLineEdit;

namespace outbound::messaging {

class ListingFieldsPanel;

// "Invio Email da Annuncio" (object name "FormInvioEmaildaAnnuncio"): sends one listing to
// the clients of the requests that match it, shown in a table of requests of the window's own
// (MailingForm), by e-mail or SMS, and logs every message in RICHIESTE_EMAIL.
//
// The listing search hands over in this order (see MailingHandOver.h):
//   auto *form = openChildForm<TFormInvioEmaildaAnnuncio>();
//   form->PrepareListingMailing(listingId);
//   form->showRecords(the listing's matching requests);
//   form->DBGridRichiesteTitleClick();  first row;  form->PreselectUnsentRequests();
class TFormInvioEmaildaAnnuncio : public MailingForm {
    Q_OBJECT

public:
    explicit TFormInvioEmaildaAnnuncio(QWidget *parent = nullptr);

    // Loads the listing and the options, tests the mail server, fills the texts and enables
    // "Invia EMail" (the test passed) and "Invia SMS" (the SMS values set, and for the mail
    // route the test passed; the gateway needs no mail server).
    void PrepareListingMailing(int listingId);
    // Selects exactly the requests that never received this listing; the first becomes
    // current.
    void PreselectUnsentRequests();
    // The grid's title click; with no column it applies the stored sort again.
    void DBGridRichiesteTitleClick(int column = -1) { gridTitleClick(column); }

    int listingId() const { return m_listing.listingId; }

protected:
    desk::data::MemTable &table() const override;
    QStringList gridColumns() const override;
    OutgoingMessage prepareMessage(int rowId, Kind kind) override;
    void finishRun(const MailingResult &result) override;

private:
    void refreshSearches();

    desk::data::MemTable *m_requests = nullptr; // the window's own
    ListingValues m_listing;
    ListingFieldsPanel *m_fields = nullptr;
};

} // namespace outbound::messaging
