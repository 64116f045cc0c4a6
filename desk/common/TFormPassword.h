#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace desk::common {

// The password prompt: the start-up password and the SQL console's access code (object name
// "FormPassword"; children "LabelPassword", "EditPassword", "ButtonConferma",
// "ButtonAnnulla"). The caller sets the caption and ExpectedPassword, shows it modally and
// reads the result: Accepted when confirmed, Rejected otherwise.
//
// "Conferma" (and Enter) closes with Accepted when the typed text matches ExpectedPassword,
// with Rejected when it does not: there is no second try and no message, the caller decides.
// "Annulla", Escape and the close box give Rejected. Centred on the screen.
//
// Program code asks through prompter().askPassword(), so tests can answer.
class TFormPassword : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ExpectedPassword READ expectedPassword WRITE setExpectedPassword)

public:
    explicit TFormPassword(QWidget *parent = nullptr);

    QString expectedPassword() const { return m_expectedPassword; }
    void setExpectedPassword(const QString &password) { m_expectedPassword = password; }

    // The rule of the prompt: equal texts when the case of the letters a to z is ignored;
    // every other character, accented letters included, must match exactly.
    static bool matches(const QString &typed, const QString &expected);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    QLineEdit *m_edit = nullptr;
    QString m_expectedPassword;
};

} // namespace desk::common
