#pragma once

#include "outbound/messaging/MailingForm.h"
#include "outbound/messaging/MailingMessages.h"

class QLabel;
class QLineEdit;

namespace outbound::messaging {

// "Invio Email da Richiesta" (object name "FormInvioEmaildaRichiesta"): sends the listings
// that match one request, shown in a table of listings of the window's own (MailingForm), to
// that request's client, one message per selected listing, by e-mail or SMS, and logs each one.
//
// The request search hands over in this order (see MailingHandOver.h):
//   auto *form = openChildForm<TFormInvioEmaildaRichiesta>();
//   form->PrepareRequestMailing(requestId, clientId);
//   form->showRecords(the request's matching listings);
//   form->DBGridAnnunciTitleClick();  first row;  form->PreselectUnsentListings();
class TFormInvioEmaildaRichiesta : public MailingForm {
    Q_OBJECT

public:
    explicit TFormInvioEmaildaRichiesta(QWidget *parent = nullptr);

    void PrepareRequestMailing(int requestId, int clientId);
    void PreselectUnsentListings();
    void DBGridAnnunciTitleClick(int column = -1) { gridTitleClick(column); }

    int requestId() const { return m_requestId; }

protected:
    desk::data::MemTable &table() const override;
    QStringList gridColumns() const override;
    OutgoingMessage prepareMessage(int rowId, Kind kind) override;
    void finishRun(const MailingResult &result) override;

private:
    void refreshSearches();

    desk::data::MemTable *m_listings = nullptr; // the window's own
    int m_requestId = 0;
    MailingRecipient m_recipient;
    QLineEdit *m_client = nullptr;
    QList<QLineEdit *> m_phones;
    QList<QLabel *> m_smsMarks;
    QLineEdit *m_email = nullptr;
};

} // namespace outbound::messaging
