#pragma once

#include "outbound/messaging/SendsListForm.h"

class QLineEdit;
class QPlainTextEdit;

namespace outbound::messaging {

// The messages sent to one request's client, about whichever listing (object name
// "FormElencoInviidaRichiesta"), with the client and a summary of the request on top. The
// request search opens it:
//   openChildForm<TFormElencoInviidaRichiesta>()->ListSendsOfRequest(requestId);
class TFormElencoInviidaRichiesta : public SendsListForm {
    Q_OBJECT

public:
    explicit TFormElencoInviidaRichiesta(QWidget *parent = nullptr);

    void ListSendsOfRequest(int requestId);

    QString clientText() const;
    QString requestText() const;

protected:
    void defaultJump() override { goToListing(); }

private:
    QLineEdit *m_client = nullptr;
    QPlainTextEdit *m_request = nullptr;
};

} // namespace outbound::messaging
