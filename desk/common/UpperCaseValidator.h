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
class UpperCaseValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};

} // namespace desk::common
