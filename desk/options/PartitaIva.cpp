/*
 * Checks and pads the agency's eleven-digit VAT number; both functions are static and keep no
 * state.
 */
#include "desk/options/PartitaIva.h"

namespace desk::options {

bool PartitaIva::isValid(const QString &text)
{
    if (text.size() != kLength)
        return false;
    int sum = 0;
    bool allZero = true;
    for (int i = 0; i < kLength; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const int digit = c.unicode() - '0';
        allZero = allZero && digit == 0;
        // The last digit has already passed the digit test and the all-zero flag above; it only
        // stays out of the sum.
        if (i == kLength - 1)
            break;
        // Position i + 1 counted from 1: the even positions are doubled.
        if (i % 2 == 1) {
            const int doubled = digit * 2;
            sum += doubled / 10 + doubled % 10;
        } else {
            sum += digit;
        }
    }
    if (allZero)
        return false;
    // Example: "10000000009" has 1 at position 1 and zeros elsewhere, so sum is 1 and check is (10
    // - 1) % 10 = 9, which matches the last digit.
    const int check = (10 - sum % 10) % 10;
    return text.at(kLength - 1).unicode() - '0' == check;
}

QString PartitaIva::padded(const QString &text)
{
    return text.rightJustified(kLength, QLatin1Char('0'));
}

} // namespace desk::options
