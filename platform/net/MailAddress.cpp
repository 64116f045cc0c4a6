#include "platform/net/MailAddress.h"

#include <QRegularExpression>

namespace platform::net {

namespace {

// RFC 5322 "atext" and the blank: a name of these goes unquoted.
bool isAtomText(const QString &text)
{
    // "\z", not "$": "$" also matches before a final line feed.
    static const QRegularExpression atoms(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]*\\z"));
    return atoms.match(text).hasMatch();
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

QString MailAddress::headerText() const
{
    if (name.isEmpty() || name.compare(address, Qt::CaseInsensitive) == 0)
        return address;
    QString shown = name;
    if (isAscii(name) && !isAtomText(name)) {
        shown.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        shown.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        shown = QLatin1Char('"') + shown + QLatin1Char('"');
    }
    return shown + QStringLiteral(" <") + address + QLatin1Char('>');
}

bool isValidMailAddress(const QString &address)
{
    // Ended by \z, not $: $ also matches before a final line feed, which would then reach the
    // header and the SMTP command.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9!$'*+=^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*\\z"));
    if (address.size() > 254 || address.startsWith(QLatin1Char('-')))
        return false;
    return pattern.match(address).hasMatch();
}

bool isValidHeaderText(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) // C0, DEL and C1
            return false;
    return true;
}

} // namespace platform::net
