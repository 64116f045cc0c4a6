/*
 * Spin box that shows and reads the next listing reference as grouped digits. format() and parse()
 * are static, so other code (such as the options window's refusal message) can format a reference
 * the same way. textFromValue, valueFromText and validate route the spin box's text handling
 * through those two functions.
 */
#include "desk/options/ReferenceSpinBox.h"

#include <climits>

namespace desk::options {

ReferenceSpinBox::ReferenceSpinBox(QWidget *parent) : QSpinBox(parent)
{
    // QSpinBox holds an int, so the range stops at INT_MAX; references start at 1.
    setRange(1, INT_MAX);
}

QString ReferenceSpinBox::format(qint64 value)
{
    const bool negative = value < 0;
    // Padding to three digits comes before grouping. Example: 1234 gives "1234", a dot is placed
    // before i = 1 because (4 - 1) % 3 is 0, giving "1.234"; 7 gives "007".
    const QString digits =
        QString::number(negative ? -value : value).rightJustified(3, QLatin1Char('0'));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

qint64 ReferenceSpinBox::parse(const QString &text)
{
    QString digits;
    // Every non-digit is dropped, so the dots of "1.234" vanish and 1234 comes back.
    for (QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    if (digits.isEmpty())
        return -1;
    bool ok = false;
    // A digit run too long for qint64 fails the conversion and also gives -1.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

QString ReferenceSpinBox::textFromValue(int value) const
{
    return format(value);
}

int ReferenceSpinBox::valueFromText(const QString &text) const
{
    const qint64 value = parse(text);
    // Out-of-range text is clamped into the spin box's range, so -1 from parse() becomes the
    // minimum, 1.
    if (value < minimum())
        return minimum();
    return value > maximum() ? maximum() : int(value);
}

QValidator::State ReferenceSpinBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    // Only digits and the group separator may be typed; any other character is rejected at once.
    for (QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return QValidator::Invalid;
    }
    const qint64 value = parse(input);
    // Text with no digits is Intermediate, not Invalid, so the user can clear the field and type
    // again; an out-of-range number is likewise left open to editing.
    if (value < 0)
        return QValidator::Intermediate;
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}

} // namespace desk::options
