#pragma once

#include "outbound/portal/PortalLogin.h"
#include "outbound/portal/PortalRunView.h"

#include "desk/common/ChildForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace outbound::portal {

// What the publication and the import windows share: the portal account's "Nome Utente" and
// "Password" (the user name kept by the form storage), "Conferma" and "Annulla", and under
// them the phase label and the progress bar of a run.
//
// Enter runs "Conferma" and Escape closes the form, except while "Conferma" is at work: then
// the form can be neither closed nor started again. With a remembered user name, the first
// time the user-name field receives the focus it hands it on to the password.
class PortalForm : public desk::common::ChildForm, public PortalRunView {
    Q_OBJECT

public:
    PortalForm(const QString &formName, const QString &caption);

    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *confirmButton() const { return m_confirm; }
    QLabel *phaseLabel() const { return m_phase; }
    QProgressBar *progressBar() const { return m_progress; }

    // "Conferma"; does nothing while it is already at work.
    void ButtonConfermaClick();
    bool isBusy() const { return m_busy; }
    bool canClose() override { return !m_busy; }

    void showPhase(const QString &text) override;
    void showProgress(int maximum) override;
    void advanceProgress() override;

protected:
    // The form's own "Conferma", run inside the busy guard.
    virtual void confirm() = 0;

    // Lays the form out: `notice` at the top, the two fields, `extras` one per line, the
    // buttons, the phase label and the progress bar.
    void buildLayout(QWidget *notice, const QList<QWidget *> &extras);

    // A run with the exchange server from its first exchange to its last: the labels,
    // fields and buttons disabled, the hourglass cursor and the network wait window up; all
    // as before afterwards, the phase label and the bar hidden, whatever happens.
    void runExchanges(const std::function<void()> &work);

    void focusField(LoginField field);
    // Closes the form once "Conferma" is over (after a complete run).
    void closeWhenDone() { m_closeWhenDone = true; }

    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_phase = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_busy = false;
    bool m_handOnFocus = false;
    bool m_closeWhenDone = false;
};

} // namespace outbound::portal
