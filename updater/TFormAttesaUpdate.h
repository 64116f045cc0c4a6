#pragma once

#include <QWidget>

class QLabel;

namespace updater {

// The updater's wait window (object name "FormAttesaUpdate"): caption "Aggiornamento di Zelk
// Gestione Immobiliare", a tool window always on top, centred on the screen, client area 422 ×
// 109 in the program's window colour, hourglass cursor, and the label "LabelAttesa" (bold,
// about 11 points, centred and wrapped, 343 × 41) saying that Zelk is being updated. It has
// no buttons: it goes with the updater's process.
class TFormAttesaUpdate : public QWidget {
    Q_OBJECT

public:
    explicit TFormAttesaUpdate(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label = nullptr;
};

} // namespace updater
