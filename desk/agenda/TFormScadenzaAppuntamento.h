#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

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
//
// In its first kGraceMs after it shows (by the clock) it takes no Enter, Esc or space bar: a
// key the user meant for the window they were typing in answers nothing here.
class TFormScadenzaAppuntamento : public QDialog {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kGraceMs = 1000;

    // clock: the current moment (the system's clock when empty).
    explicit TFormScadenzaAppuntamento(QWidget *parent = nullptr, Clock clock = {});

    // Shows the panel with the texts; the panels start hidden.
    void showListing(const QString &client, const QString &description);
    void showRequest(const QString &client, const QString &description);
    void setAppointment(const QString &title, const QString &text);
    void setSnoozeMinutes(int minutes);

    int snoozeMinutes() const;
    bool remindAgain() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool inGrace() const;

    Clock m_clock;
    QDateTime m_shownAt;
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
