#include "desk/common/UpperCaseValidator.h"

#include "platform/text/Cp1252.h"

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

QValidator::State UpperCaseValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position); // one character for one: the cursor stays where it is
    input = upperCaseText(input);
    return Acceptable;
}

} // namespace desk::common
