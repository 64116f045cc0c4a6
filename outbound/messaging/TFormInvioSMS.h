#pragma once

#include "desk/common/ChildForm.h"
#include "outbound/messaging/SmsTextLimit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace outbound::messaging {

// "Invio SMS" (object name "FormInvioSMS"): one free text of at most 160 characters, sent
// through the HTTP gateway to the numbers in "Destinatari:". The memo keeps only what fits of
// what is typed or pasted into it, and refuses (saying so) a text with a character the
// gateway cannot carry, as the client search's fields do. The client search opens it when
// the options choose the gateway:
//   auto *form = openChildForm<TFormInvioSMS>();
//   form->setGatewayUser(options SMS_DOMAIN); form->setGatewayPassword(the gateway password);
//   form->clearRecipients(); form->addRecipient(internationalSmsNumber(phone)) per client;
// Nothing is logged.
class TFormInvioSMS : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormInvioSMS(QWidget *parent = nullptr);

    static constexpr int kMaxLength = SmsTextLimit::kMaxLength;

    QString GatewayUser;
    QString GatewayPassword;
    void setGatewayUser(const QString &user) { GatewayUser = user; }
    void setGatewayPassword(const QString &password) { GatewayPassword = password; }

    // "Destinatari:": the numbers separated by commas, as the gateway takes them.
    void clearRecipients();
    void addRecipient(const QString &number);
    QString recipients() const;

    // Characters left, line breaks counted as two.
    int charactersLeft() const;
    // "Conferma": refuses an empty text or no recipient; otherwise posts, says so on success
    // and closes; a gateway error is shown and the window stays open with the text.
    void ButtonConfermaClick();
    bool canClose() override { return !m_sending; }

private:
    void textChanged();

    QLineEdit *m_recipients = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_left = nullptr;
    QPushButton *m_confirm = nullptr;
    bool m_sending = false;
    // The memo's text as last accepted: each change is measured against it.
    QString m_accepted;
};

} // namespace outbound::messaging
