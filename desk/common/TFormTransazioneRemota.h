#pragma once

#include <QWidget>

class QPushButton;

namespace desk::common {

class WaitingGradient;

// The network wait window shown during exchanges with the exchange server (object name
// "FormTransazioneRemota", caption "Collegamento Remoto in corso"; children "WaitingGradient"
// and "ButtonAnnulla"). Tool window without a close box, hourglass cursor, 410 pixels wide,
// centred on the main window; a moving gradient bar 337 pixels wide while it is shown, and
// under it the button "Annulla".
//
// Owned by the window that creates it (the main window, the publication or the import form),
// which closes it after its last exchange; closing deletes it. While shown it is
// application-modal, and the user cannot close it. The one instance is reachable through
// FormTransazioneRemota(), so that every exchange in a row shows the same window.
//
// "Annulla" is the way out of an exchange that does not end: it marks the window cancelled
// (for good: every later exchange behind it is refused at once, so a run of exchanges ends)
// and emits cancelRequested(), which the exchange link turns into breaking the running call
// off. The button is disabled once pressed.
class TFormTransazioneRemota : public QWidget {
    Q_OBJECT

public:
    // Becomes the instance FormTransazioneRemota() returns.
    explicit TFormTransazioneRemota(QWidget *parent = nullptr);
    // Empties FormTransazioneRemota() when this is the instance.
    ~TFormTransazioneRemota() override;

    WaitingGradient *gradient() const { return m_gradient; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isCancelled() const { return m_cancelled; }

signals:
    void cancelRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cancelClicked();

    WaitingGradient *m_gradient = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};

// The existing network wait window, nullptr when there is none. GUI thread only.
TFormTransazioneRemota *FormTransazioneRemota();

} // namespace desk::common
