/*
 * Reduces a typed phone number to bare digits, then appends a mail domain or prefixes a country
 * code.
 */
#include "platform/net/SmsNumbers.h"

namespace platform::net {

namespace {

// Only ASCII 0-9 are kept: spaces, slashes, dots and letters are dropped.
QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace

QString smsMailAddress(const QString &phone, const QString &domain)
{
    const QString digits = digitsOf(phone);
    if (digits.isEmpty())
        return {};
    return digits + QLatin1Char('@') + domain;
}

QString internationalSmsNumber(const QString &phone)
{
    const QString trimmed = phone.trimmed();
    // A "+" with no digit after it gives an empty result too.
    if (trimmed.startsWith(QLatin1Char('+')))
        return digitsOf(trimmed.mid(1));
    const QString digits = digitsOf(trimmed);
    if (digits.isEmpty())
        return {};
    if (digits.startsWith(QLatin1String("00")))
        return digits.mid(2);
    return QStringLiteral("39") + digits;
}

} // namespace platform::net
