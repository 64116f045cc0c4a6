/*
 * Builds the support-request command text. Each value has its field and value separators replaced,
 * the message's line breaks become CR LF, and the values are joined by
 * PortalCommand::kValueSeparator between the command name and the closing "|".
 */
#include "platform/exchange/SupportCommand.h"

#include "platform/exchange/PortalCommand.h"

#include <QRegularExpression>

namespace platform::exchange {

QString SupportCommand::sendableValue(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('|'), QChar(u'\u00A6'));
    out.replace(QChar(PortalCommand::kValueSeparator), QLatin1Char('S'));
    return out;
}

QString SupportCommand::richiestaAssistenza(const QString &agencyName, const QString &vatNumber,
                                            const QString &email, const QString &subject,
                                            const QString &message)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString text = message;
    // A lone LF or CR becomes CR LF, and an existing CR LF stays one pair because the pattern
    // tries it first.
    text.replace(lineBreak, QStringLiteral("\r\n"));
    const QChar separator(PortalCommand::kValueSeparator);
    return QStringLiteral("RichiestaAssistenza|") + sendableValue(agencyName) + separator +
           sendableValue(vatNumber) + separator + sendableValue(email) + separator +
           sendableValue(subject) + separator + sendableValue(text) + QLatin1Char('|');
}

} // namespace platform::exchange
