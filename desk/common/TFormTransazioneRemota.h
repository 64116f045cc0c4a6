#pragma once

#include <QWidget>

namespace desk::common {

class WaitingGradient;

// The network wait window shown during exchanges with the exchange server (object name
// "FormTransazioneRemota", caption "Collegamento Remoto in corso"; child "WaitingGradient").
// Tool window without a close box, hourglass cursor, client area 410 × 56, centred on the main
// window; a moving gradient bar 337 pixels wide while it is shown.
//
// Owned by the window that creates it (the main window, the publication or the import form),
// which closes it after its last exchange; closing deletes it. While shown it is
// application-modal, and the user cannot close it. The one instance is reachable through
// FormTransazioneRemota(), so that every exchange in a row shows the same window.
class TFormTransazioneRemota : public QWidget {
    Q_OBJECT

public:
    // Becomes the instance FormTransazioneRemota() returns.
    explicit TFormTransazioneRemota(QWidget *parent = nullptr);
    // Empties FormTransazioneRemota() when this is the instance.
    ~TFormTransazioneRemota() override;

    WaitingGradient *gradient() const { return m_gradient; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    WaitingGradient *m_gradient = nullptr;
};

// The existing network wait window, nullptr when there is none. GUI thread only.
TFormTransazioneRemota *FormTransazioneRemota();

} // namespace desk::common
