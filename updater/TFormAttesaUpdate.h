#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace updater {

// The updater's wait window (object name "FormAttesaUpdate"): caption "Aggiornamento di Zelk
// Gestione Immobiliare", a tool window always on top, centred on the screen, client area 422 ×
// 109 in the program's window colour, hourglass cursor, and the label "LabelAttesa" (bold,
// about 11 points, centred and wrapped, 343 × 41) saying that Zelk is being updated. It has
// no close button: it goes with the updater's process. When the main program has not closed
// within the wait's limit, showWaitTooLong() says so and shows the button "Annulla"
// ("ButtonAnnulla"), with which its user gives the update up.
class TFormAttesaUpdate : public QWidget {
    Q_OBJECT

public:
    explicit TFormAttesaUpdate(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QPushButton *cancelButton() const { return m_cancel; }

    void showWaitTooLong();
    // True once "Annulla" was pressed.
    bool cancelRequested() const { return m_cancelRequested; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelRequested = false;
};

} // namespace updater
