/*
 * Upper-cases text one character at a time and leaves a character as it is when its capital falls
 * outside Windows-1252. The validator applies this to each edit and, in Refuse mode, rejects text
 * that the code page cannot hold.
 */
#include "desk/common/UpperCaseValidator.h"

#include "platform/text/Cp1252.h"

#include <utility>

namespace desk::common {

QString upperCaseText(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const QChar upper = c.toUpper();
        if (upper != c && platform::text::isCp1252Text(QString(upper)))
            c = upper;
    }
    return result;
}

UpperCaseValidator::UpperCaseValidator(QObject *parent, Unstorable unstorable)
    : QValidator(parent), m_unstorable(unstorable)
{
}

QValidator::State UpperCaseValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position); // one character for one: the cursor stays where it is
    input = upperCaseText(input);
    if (m_unstorable == Unstorable::Refuse && !platform::text::isCp1252Text(input)) {
        // Mutable because validate is const; takeRefused hands the text over and empties it.
        m_refused = input;
        return Invalid;
    }
    return Acceptable;
}

QString UpperCaseValidator::takeRefused()
{
    return std::exchange(m_refused, QString());
}

} // namespace desk::common
