#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace desk::agenda {

// "Scadenza Appuntamento": the reminder of one appointment, with the listing and the request
// it concerns (each panel only when linked), the appointment's times and text, and "Ricordamelo
// fra" with the minutes of the next reminder. Conferma, Esc and the close box all close it the
// same way; the caller reads the tick and the minutes afterwards.
class TFormScadenzaAppuntamento : public QDialog {
    Q_OBJECT

public:
    explicit TFormScadenzaAppuntamento(QWidget *parent = nullptr);

    // Shows the panel with the texts; the panels start hidden.
    void showListing(const QString &client, const QString &description);
    void showRequest(const QString &client, const QString &description);
    void setAppointment(const QString &title, const QString &text);
    void setSnoozeMinutes(int minutes);

    int snoozeMinutes() const;
    bool remindAgain() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFrame *m_panelListing = nullptr;
    QFrame *m_panelRequest = nullptr;
    QLineEdit *m_listingClient = nullptr;
    QPlainTextEdit *m_listingDescription = nullptr;
    QLineEdit *m_requestClient = nullptr;
    QPlainTextEdit *m_requestDescription = nullptr;
    QLabel *m_title = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_remind = nullptr;
    QSpinBox *m_minutes = nullptr;
};

} // namespace desk::agenda
