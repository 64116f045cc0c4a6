#pragma once

#include <QString>
#include <QValidator>

namespace desk::common {

// `text` in upper case, letter by letter, where the upper-case letter is one Windows-1252
// holds as well: «città» gives «CITTÀ», while «ß» and «µ» stay (their capitals are not in the
// code page, and would make the text impossible to store).
QString upperCaseText(const QString &text);

// Turns what is typed or pasted into a line edit into upper case as it comes in (the
// edits whose column is kept in capitals: names, postcodes, provinces, tax codes).
// With Unstorable::Refuse it also refuses an input that Windows-1252 cannot hold (the edit
// keeps its text, and emits inputRejected); the refused input is kept for the message.
class UpperCaseValidator : public QValidator {
    Q_OBJECT

public:
    enum class Unstorable { Keep, Refuse };

    explicit UpperCaseValidator(QObject *parent = nullptr,
                                Unstorable unstorable = Unstorable::Keep);

    State validate(QString &input, int &position) const override;

    // The last input refused since the previous call (empty when none), and forgets it.
    QString takeRefused();

private:
    Unstorable m_unstorable = Unstorable::Keep;
    mutable QString m_refused;
};

} // namespace desk::common
