/*
 * Builds the command texts of the portal's exchange commands. Free texts pass checkSendable before
 * they are placed, and numbers go through decimal. withValues joins a field's values, putting the
 * § separator after every value, then frames the field with "|" after the name and at the end.
 * loginAgenzia, aggiornaFlagAgenzia, the imports of clients and requests, and the two file
 * transfers assemble their texts by hand instead.
 */
#include "platform/exchange/PortalCommand.h"

#include "platform/text/Cp1252.h"

#include <QStringList>

namespace platform::exchange {

namespace {

const QChar kSeparator(PortalCommand::kValueSeparator);

QString decimal(qint64 value)
{
    return QString::number(value);
}

// Example: the name "ElencoAnnunci" with the values "7" and "1" gives "ElencoAnnunci|7§1§|"; every
// value, the last one included, is followed by the separator.
QString withValues(const QString &name, const QStringList &values)
{
    QString field;
    for (const QString &value : values)
        field += value + kSeparator;
    return name + QLatin1Char('|') + field + QLatin1Char('|');
}

} // namespace

CommandFieldError::CommandFieldError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

bool PortalCommand::isSendable(const QString &value)
{
    // The four characters that would split a field or a line are refused first; what remains must
    // also be representable in Windows-1252, the encoding requestLine uses.
    for (const QChar c : value) {
        if (c == QLatin1Char('|') || c == kSeparator || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    }
    return text::isCp1252Text(value);
}

void PortalCommand::checkSendable(const QString &value, const QString &what)
{
    if (!isSendable(value)) {
        // The message names the value only by `what` and never quotes it, so a refused password
        // does not appear.
        throw CommandFieldError(what +
                                QStringLiteral(" contiene caratteri non ammessi: «|», «§», "
                                               "gli a capo e i caratteri che Windows-1252 non "
                                               "rappresenta"));
    }
}

QString PortalCommand::loginAgenzia(const QString &user, const QString &password)
{
    checkSendable(user, QStringLiteral("Il Nome Utente"));
    checkSendable(password, QStringLiteral("La Password"));
    // Unlike withValues, this puts no separator after the password: "LoginAgenzia|u§p|".
    return QStringLiteral("LoginAgenzia|") + user + kSeparator + password + QLatin1Char('|');
}

QString PortalCommand::elencoAnnunci(qint64 agencyId, int mode)
{
    return withValues(QStringLiteral("ElencoAnnunci"), {decimal(agencyId), decimal(mode)});
}

QString PortalCommand::eliminaAnnuncio(qint64 agencyId, qint64 portalListingId)
{
    return withValues(QStringLiteral("EliminaAnnuncio"),
                      {decimal(agencyId), decimal(portalListingId)});
}

QString PortalCommand::aggiornamentoAnnuncio(qint64 agencyId, std::optional<qint64> portalListingId,
                                             const QString &xmlFileName)
{
    checkSendable(xmlFileName, QStringLiteral("Il nome del file XML"));
    // Without a portal id the middle value is empty: agency 5 and the file "a.xml" give
    // "AggiornamentoAnnuncio|5§§a.xml§|".
    return withValues(
        QStringLiteral("AggiornamentoAnnuncio"),
        {decimal(agencyId), portalListingId ? decimal(*portalListingId) : QString(), xmlFileName});
}

QString PortalCommand::importaClienti(qint64 agencyId)
{
    // A single value with no separator: agency 5 gives "ImportaClienti|5|".
    return QStringLiteral("ImportaClienti|") + decimal(agencyId) + QLatin1Char('|');
}

QString PortalCommand::importaRichieste(qint64 agencyId)
{
    return QStringLiteral("ImportaRichieste|") + decimal(agencyId) + QLatin1Char('|');
}

QString PortalCommand::importaAnnuncio(qint64 agencyId, qint64 portalListingId)
{
    return withValues(QStringLiteral("ImportaAnnuncio"),
                      {decimal(agencyId), decimal(portalListingId)});
}

QString PortalCommand::importaFoto(qint64 agencyId, qint64 portalListingId, int number)
{
    return withValues(QStringLiteral("ImportaFoto"),
                      {decimal(agencyId), decimal(portalListingId), decimal(number)});
}

QString PortalCommand::importaVideo(qint64 agencyId, qint64 portalListingId, int number)
{
    return withValues(QStringLiteral("ImportaVideo"),
                      {decimal(agencyId), decimal(portalListingId), decimal(number)});
}

QString PortalCommand::aggiornaFlagAgenzia(qint64 agencyId)
{
    // Agency 5 gives "AggiornaFlagAgenzia|5§N|", with a fixed N after the separator.
    return QStringLiteral("AggiornaFlagAgenzia|") + decimal(agencyId) + kSeparator +
           QStringLiteral("N|");
}

QString PortalCommand::riceviFile(const QString &serverFile, const QString &localFile)
{
    checkSendable(serverFile, QStringLiteral("Il nome del file sul server"));
    checkSendable(localFile, QStringLiteral("Il percorso locale"));
    // The two names sit in separate "|" fields, where commandField reads them back, not as
    // §-separated values.
    return QStringLiteral("RiceviFile|") + serverFile + QLatin1Char('|') + localFile +
           QLatin1Char('|');
}

QString PortalCommand::sendFile(const QString &localFile, const QString &serverFile)
{
    checkSendable(localFile, QStringLiteral("Il percorso locale"));
    checkSendable(serverFile, QStringLiteral("Il nome del file sul server"));
    return QStringLiteral("SendFile|") + localFile + QLatin1Char('|') + serverFile +
           QLatin1Char('|');
}

} // namespace platform::exchange
