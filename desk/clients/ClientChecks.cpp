/*
 * Checks a ClientRecord before it is saved and as a field is left, returning the first failure
 * found or nothing. checkForSave applies the contact rules, then the encoding check to every field
 * in kClientFields order, then the duplicate queries through the DuplicateChecker held by
 * reference. checkOnExit runs only the encoding check and the one duplicate check for the field
 * being left. Each failure carries its message, the fields to paint red and the field to focus;
 * isBlank makes a text of blanks count as empty throughout.
 */
#include "desk/clients/ClientChecks.h"

#include "desk/clients/DuplicateChecker.h"
#include "desk/common/StorableText.h"

namespace desk::clients {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Groups the three phone fields so checkOnExit can accept any of them.
bool isPhone(ClientField field)
{
    return field == ClientField::Telefono1 || field == ClientField::Telefono2 ||
           field == ClientField::Telefono3;
}

} // namespace

QString ClientChecks::missingContactMessage()
{
    return QStringLiteral("Inserire almeno uno fra i campi evidenziati in ROSSO");
}

QString ClientChecks::badEmailMessage()
{
    return QStringLiteral("EMail non accettabile");
}

// All three phones share the caption "Telefoni", so an encoding message for any phone names the
// same label.
QString ClientChecks::fieldName(ClientField field)
{
    switch (field) {
    case ClientField::Descr:
        return QStringLiteral("Cognome e Nome o Ragione Sociale");
    case ClientField::Telefono1:
    case ClientField::Telefono2:
    case ClientField::Telefono3:
        return QStringLiteral("Telefoni");
    case ClientField::Fax:
        return QStringLiteral("Fax");
    case ClientField::Email:
        return QStringLiteral("EMail");
    case ClientField::SitoWeb:
        return QStringLiteral("Sito Web");
    case ClientField::Indirizzo:
        return QStringLiteral("Indirizzo");
    case ClientField::Cap:
        return QStringLiteral("CAP");
    case ClientField::Citta:
        return QStringLiteral("Città");
    case ClientField::Prov:
        return QStringLiteral("Provincia");
    case ClientField::PartitaIva:
        return QStringLiteral("Partita IVA");
    case ClientField::CodiceFiscale:
        return QStringLiteral("Codice Fiscale");
    case ClientField::Referente:
        return QStringLiteral("Referente");
    case ClientField::Note:
        return QStringLiteral("Note");
    }
    // Reached only for a value outside the listed fields; it yields an empty caption.
    return {};
}

std::optional<ClientCheckFailure> ClientChecks::checkEncoding(ClientField field,
                                                              const ClientRecord &client)
{
    const QString problem = common::StorableText::problem(fieldName(field), client.text(field));
    // An empty problem text means the field's text can be stored; any other text becomes the
    // message, with the field both red and focused.
    if (problem.isEmpty())
        return std::nullopt;
    return ClientCheckFailure{problem, {field}, field};
}

std::optional<ClientCheckFailure> ClientChecks::checkDescription(const ClientRecord &client,
                                                                 int clientId)
{
    // A blank description is never looked up; the save check has already required a phone or an
    // e-mail in that case.
    if (isBlank(client.descr))
        return std::nullopt;
    const int count = m_duplicates.countSimilarDescriptions(client.descr, clientId);
    // Zero similar descriptions lets the client through; any other count is put into the message.
    if (count == 0)
        return std::nullopt;
    return ClientCheckFailure{
        DuplicateChecker::similarMessage(count, DuplicateChecker::Kind::Description),
        {ClientField::Descr},
        ClientField::Descr};
}

std::optional<ClientCheckFailure> ClientChecks::checkPhone(ClientField field,
                                                           const ClientRecord &client, int clientId)
{
    const QString &phone = client.text(field);
    // A blank phone is skipped before any query is made for it.
    if (isBlank(phone) || !m_duplicates.phoneExistsElsewhere(phone, clientId))
        return std::nullopt;
    return ClientCheckFailure{DuplicateChecker::phoneNotUniqueMessage(), {field}, field};
}

std::optional<ClientCheckFailure> ClientChecks::checkEmail(const ClientRecord &client, int clientId)
{
    if (isBlank(client.email))
        return std::nullopt;
    // Only the presence of "@" is tested; this is the one failure that sets refocusAtOnce.
    if (!client.email.contains(QLatin1Char('@')))
        return ClientCheckFailure{
            badEmailMessage(), {ClientField::Email}, ClientField::Email, true};
    const int count = m_duplicates.countSimilarEmails(client.email, clientId);
    if (count == 0)
        return std::nullopt;
    return ClientCheckFailure{
        DuplicateChecker::similarMessage(count, DuplicateChecker::Kind::Email),
        {ClientField::Email},
        ClientField::Email};
}

std::optional<ClientCheckFailure> ClientChecks::checkForSave(const ClientRecord &client,
                                                             int clientId)
{
    // Example: a description with all phones blank and an e-mail of only blanks makes noPhone and
    // noEmail true, so step 2 fails with Telefono1 and Email red and the focus on Telefono1.
    const bool noPhone =
        isBlank(client.telefono1) && isBlank(client.telefono2) && isBlank(client.telefono3);
    const bool noEmail = isBlank(client.email);
    if (isBlank(client.descr) && noPhone && noEmail) {
        return ClientCheckFailure{missingContactMessage(),
                                  {ClientField::Descr, ClientField::Telefono1, ClientField::Email},
                                  ClientField::Descr};
    }
    if (noPhone && noEmail) {
        return ClientCheckFailure{missingContactMessage(),
                                  {ClientField::Telefono1, ClientField::Email},
                                  ClientField::Telefono1};
    }
    // Before any query: the duplicate queries bind the same texts.
    for (const ClientField field : kClientFields) {
        // The first field in kClientFields order with a problem ends the check; later fields are
        // not looked at.
        if (auto failure = checkEncoding(field, client))
            return failure;
    }
    if (auto failure = checkDescription(client, clientId))
        return failure;
    // Phones are checked in order 1, 2, 3, so a duplicate in phone 3 is reported only when phones
    // 1 and 2 pass.
    for (const ClientField phone :
         {ClientField::Telefono1, ClientField::Telefono2, ClientField::Telefono3}) {
        if (auto failure = checkPhone(phone, client, clientId))
            return failure;
    }
    // The e-mail check comes last, and its result, failure or nothing, is the result of the whole
    // save check.
    return checkEmail(client, clientId);
}

std::optional<ClientCheckFailure>
ClientChecks::checkOnExit(ClientField field, const ClientRecord &client, int clientId)
{
    // Other fields, such as Note, return nothing here without even the encoding check; they are
    // checked only on saving.
    if (field != ClientField::Descr && field != ClientField::Email && !isPhone(field))
        return std::nullopt;
    // The encoding check runs before the field's duplicate query.
    if (auto failure = checkEncoding(field, client))
        return failure;
    if (field == ClientField::Descr)
        return checkDescription(client, clientId);
    if (field == ClientField::Email)
        return checkEmail(client, clientId);
    return checkPhone(field, client, clientId);
}

} // namespace desk::clients
