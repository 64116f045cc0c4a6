/*
 * Runs the options window's checks in a fixed order and returns the first failure, naming the
 * field to mark. On the way it rewrites the VAT number and the web site inside the record. Those
 * rewrites stay even when a later check fails.
 */
#include "desk/options/OptionsChecks.h"

#include "desk/common/GatewayPassword.h"
#include "desk/options/PartitaIva.h"

namespace desk::options {

namespace {

// The exchange server's command fields are separated by "|" and "§": the agency's name and
// e-mail travel in them.
bool hasSeparator(const QString &text)
{
    // QChar 0x00A7 is the "§" separator named above.
    return text.contains(QLatin1Char('|')) || text.contains(QChar(0x00A7));
}

OptionsCheckFailure failure(OptionsField field, const QString &message)
{
    return {field, message};
}

} // namespace

QString OptionsChecks::vatNumberMessage()
{
    return QStringLiteral("La Partita IVA immessa non è corretta");
}

QString OptionsChecks::webSite(const QString &typed)
{
    if (typed.isEmpty() || typed.left(4).toLower() == QLatin1String("http"))
        return typed;
    return QStringLiteral("http://") + typed;
}

std::optional<OptionsCheckFailure> OptionsChecks::check(OptionsRecord &record)
{
    // The emptiness checks look at trimmed text, but the separator and "@" checks look at the text
    // as typed.
    if (record.ragioneSociale.trimmed().isEmpty())
        return failure(OptionsField::RagioneSociale,
                       QStringLiteral("Il campo Ragione Sociale è Obbligatorio"));
    if (hasSeparator(record.ragioneSociale))
        return failure(OptionsField::RagioneSociale,
                       QStringLiteral("Il campo Ragione Sociale contiene caratteri inaccettabili"));
    if (record.partitaIva.trimmed().isEmpty())
        return failure(OptionsField::PartitaIva,
                       QStringLiteral("Il campo Partita IVA è Obbligatorio"));
    if (record.email.trimmed().isEmpty())
        return failure(OptionsField::Email, QStringLiteral("Il campo EMail è Obbligatorio"));
    if (hasSeparator(record.email) || !record.email.contains(QLatin1Char('@')))
        return failure(OptionsField::Email,
                       QStringLiteral("Il campo EMail contiene caratteri inaccettabili"));
    // The number is padded before it is validated, and the padded form is written back even when
    // validation then fails.
    record.partitaIva = PartitaIva::padded(record.partitaIva);
    if (!PartitaIva::isValid(record.partitaIva))
        return failure(OptionsField::PartitaIva, vatNumberMessage());
    record.sitoWeb = webSite(record.sitoWeb);
    // The gateway password is kept in a longer form that must fit the column.
    if (record.smsType == 1 && record.smsAccount.size() > common::kMaxGatewayPasswordLength)
        return failure(OptionsField::SmsAccount,
                       QStringLiteral("La Password per l'invio degli SMS può contenere al "
                                      "massimo %1 caratteri")
                           .arg(common::kMaxGatewayPasswordLength));
    return std::nullopt;
}

} // namespace desk::options
