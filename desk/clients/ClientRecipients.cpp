/*
 * Collects recipient addresses one client at a time according to Kind, counting e-mail addresses
 * it refuses, and handover turns them into the mail client's To and Bcc. Email uses the client's
 * trimmed address; the SMS kinds use the phone chosen by smsPhone, converted to an address on
 * m_smsDomain or to an international number.
 */
#include "desk/clients/ClientRecipients.h"

#include "platform/net/MailAddress.h"
#include "platform/net/SmsNumbers.h"

#include <utility>

namespace desk::clients {

ClientRecipients::ClientRecipients(Kind kind, QString smsDomain)
    : m_kind(kind), m_smsDomain(std::move(smsDomain))
{
}

void ClientRecipients::add(const ClientContact &client)
{
    if (m_kind == Kind::Email) {
        const QString address = client.email.trimmed();
        if (address.isEmpty())
            return;
        if (!platform::net::isValidMailAddress(address)) {
            ++m_invalid;
            return;
        }
        m_addresses << address;
        return;
    }
    // smsPhone is 1-based: 2 reads phones[1]; any value outside 1 to 3 skips the client without
    // counting it.
    if (client.smsPhone < 1 || client.smsPhone > 3)
        return;
    const QString &phone = client.phones[client.smsPhone - 1];
    const QString address = m_kind == Kind::SmsByMail
                                ? platform::net::smsMailAddress(phone, m_smsDomain)
                                : platform::net::internationalSmsNumber(phone);
    // A phone the conversion turns into an empty text is skipped and not counted.
    if (address.isEmpty())
        return;
    // Only the mail route validates the result; a gateway number is added as the conversion
    // returns it.
    if (m_kind == Kind::SmsByMail && !platform::net::isValidMailAddress(address)) {
        ++m_invalid;
        return;
    }
    m_addresses << address;
}

ClientRecipients::Handover ClientRecipients::handover(bool allShown,
                                                      const QString &agencyEmail) const
{
    Handover handover;
    // An SMS gateway reads the recipients from To; the message shows none of them.
    if (!allShown || m_kind != Kind::Email) {
        handover.draft.to = m_addresses;
        return handover;
    }
    const QString own = agencyEmail.trimmed();
    // An own address that is not valid is left out, so To stays empty and every client is only in
    // Bcc.
    if (platform::net::isValidMailAddress(own))
        handover.draft.to << own;
    handover.bcc = m_addresses;
    return handover;
}

} // namespace desk::clients
