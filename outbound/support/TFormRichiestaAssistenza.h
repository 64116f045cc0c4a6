#pragma once

#include "desk/common/ChildForm.h"

#include "platform/net/MailClientLauncher.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace outbound::support {

// "Richiesta Assistenza" (object name "FormRichiestaAssistenza"): a request or report typed by
// the user, sent to the maker's support with the agency's name, e-mail address and VAT number
// (SupportRequest picks the way). Opened through openChildForm from the main menu and from the
// options window. A request that is not sent keeps the window open with what was typed.
class TFormRichiestaAssistenza : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormRichiestaAssistenza(QWidget *parent = nullptr);

    QLineEdit *subjectEdit() const { return m_subject; }
    QPlainTextEdit *messageEdit() const { return m_message; }
    QPushButton *confirmButton() const { return m_confirm; }

    // Reads the agency's name again and enables "Conferma" when there is one; without it says
    // so and opens the options window. Run on showing, and by the options window after a save.
    void FormShow();
    void ButtonConfermaClick();

    bool canClose() override { return !m_busy; }

    // The program that opens the user's mail client (xdg-email by default).
    void setMailClient(platform::net::MailClientLauncher launcher) { m_launcher = launcher; }

    static constexpr const char *kFormName = "FormRichiestaAssistenza";

protected:
    void firstShowing() override;

private:
    void setControlsEnabled(bool enabled);
    void send();

    QLabel *m_info = nullptr;
    QLabel *m_subjectLabel = nullptr;
    QLineEdit *m_subject = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    platform::net::MailClientLauncher m_launcher;
    bool m_busy = false;
};

} // namespace outbound::support
