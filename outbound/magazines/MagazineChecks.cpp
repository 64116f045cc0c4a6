/*
 * Judges a magazine before it is stored, and the names and addresses that go into its e-mail
 * header before sending. Each check stops at the first problem and returns its Italian message.
 */
#include "outbound/magazines/MagazineChecks.h"

#include "outbound/magazines/MagazineRecord.h"

#include "platform/net/MailAddress.h"

namespace outbound::magazines {

namespace {

bool holdsOneAddressAtMost(const QString &email)
{
    // Zero "@" passes here; checkForSave demands one separately. A second "@", a "," or a ";"
    // would let this one field carry several addresses.
    return platform::net::isValidHeaderText(email) && email.count(QLatin1Char('@')) <= 1 &&
           !email.contains(QLatin1Char(',')) && !email.contains(QLatin1Char(';'));
}

} // namespace

std::optional<MagazineCheckFailure> MagazineChecks::checkForSave(const MagazineRecord &magazine)
{
    // Description is checked before e-mail, so a record missing both reports the description; the
    // returned field names which editor field was refused.
    if (magazine.description.isEmpty())
        return MagazineCheckFailure{MagazineField::Description,
                                    QStringLiteral("Inserire la Descrizione")};
    if (magazine.email.isEmpty())
        return MagazineCheckFailure{MagazineField::Email, QStringLiteral("Inserire una EMail")};
    // The "@" test comes first, so "abc" is refused even though holdsOneAddressAtMost accepts it.
    if (!magazine.email.contains(QLatin1Char('@')) || !holdsOneAddressAtMost(magazine.email))
        return MagazineCheckFailure{MagazineField::Email, QStringLiteral("EMail non accettabile")};
    return std::nullopt;
}

QString MagazineChecks::sendingProblem(const QString &agencyName, const QString &agencyEmail,
                                       const QString &magazineEmail, const QString &copyAddress)
{
    using platform::net::isValidMailAddress;
    // Order of checks: agency name, agency e-mail, magazine e-mail, copy address; only the first
    // failure is reported.
    if (!platform::net::isValidHeaderText(agencyName))
        return QStringLiteral("Il nome dell'agenzia non può contenere un a capo.");
    if (!isValidMailAddress(agencyEmail))
        return QStringLiteral("L'indirizzo EMail dell'agenzia \"%1\" non è valido.")
            .arg(agencyEmail);
    if (!isValidMailAddress(magazineEmail))
        return QStringLiteral("L'indirizzo EMail della rivista \"%1\" non è valido.")
            .arg(magazineEmail);
    // An empty copy address means no copy is sent, so it is not validated.
    if (!copyAddress.isEmpty() && !isValidMailAddress(copyAddress))
        return QStringLiteral("L'indirizzo EMail per la copia \"%1\" non è valido.")
            .arg(copyAddress);
    return {};
}

} // namespace outbound::magazines
