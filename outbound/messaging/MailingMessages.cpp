/*
 * Builds the message for one recipient about one listing, in one of three ways. An e-mail goes to
 * the client's mailbox from the agency. An SMS by mail goes to an address built from the phone and
 * the options' SMS domain, sent from the SMS account. A gateway SMS goes to the phone's
 * international number, sent from the agency's cell. Each path fills the log row next to the
 * message. A recipient who cannot be reached gets a refusal, and the message returns at once.
 */
#include "outbound/messaging/MailingMessages.h"
#include "outbound/messaging/SendLog.h"

#include "platform/net/MailAddress.h"
#include "platform/net/SmsNumbers.h"

namespace outbound::messaging {

namespace {
const QString kSmsSubject = QStringLiteral("Invio via SMS");
}

OutgoingMessage MailingMessages::make(MailingForm::Kind kind,
                                      const desk::options::MessagingOptions &options,
                                      const MailingRecipient &recipient,
                                      const ListingValues &listing, const QString &subject,
                                      const QString &emailText, const QString &smsText)
{
    OutgoingMessage m;
    // These are set before any check, so a refused message still carries the listing's ID and
    // price.
    m.log.listingId = listing.listingId;
    m.log.price = listing.price;
    // Every refusal starts with this prefix so the message names the client.
    const QString who = QStringLiteral("Il cliente ") + recipient.clientName;
    if (kind == MailingForm::Kind::Email) {
        if (recipient.email.isEmpty()) {
            m.refusal = who + QStringLiteral(" non ha il campo EMail valorizzato");
            return m;
        }
        // The address is checked trimmed, but the refusal quotes the field as it was stored.
        const platform::net::MailAddress to{recipient.displayName, recipient.email.trimmed()};
        if (!platform::net::isValidMailAddress(to.address) ||
            !platform::net::isValidHeaderText(to.name)) {
            m.refusal =
                who + QStringLiteral(" ha un indirizzo EMail non valido: ") + recipient.email;
            return m;
        }
        m.mail.from = {options.agencyName, options.agencyEmail};
        m.mail.to = {to};
        m.mail.subject = subject;
        m.mail.text = MessageTexts::emailText(emailText, recipient.clientName, listing);
        m.log.type = QLatin1Char('E');
        // The log's column holds 64 characters: a long name (a company's) must not keep the
        // message from going, so the bare address is logged when the header form is longer.
        m.log.recipient = to.headerText();
        // For example, a 70-character header form is over the limit, so only the address is
        // logged.
        if (m.log.recipient.size() > SendLog::kRecipientLength)
            m.log.recipient = to.address;
        m.log.subject = subject;
        m.log.body = m.mail.text;
        return m;
    }
    // A phone without digits counts as missing: no SMS to "39" or to "@domain".
    const QString address =
        kind == MailingForm::Kind::SmsByMail
            ? platform::net::smsMailAddress(recipient.smsPhone, options.smsDomain)
            : platform::net::internationalSmsNumber(recipient.smsPhone);
    if (address.isEmpty()) {
        m.refusal = who + QStringLiteral(" non ha il campo Telefono per SMS valorizzato");
        return m;
    }
    const QString text = MessageTexts::smsText(smsText, recipient.clientName, listing);
    // The log fields are filled before the mail-address check below, so a refusal there still
    // returns them.
    m.log.type = QLatin1Char('S');
    m.log.recipient = address;
    m.log.subject = kSmsSubject;
    m.log.body = text;
    if (kind == MailingForm::Kind::SmsByMail) {
        // Only the mail route checks the built address; for the gateway a non-empty number is
        // enough.
        if (!platform::net::isValidMailAddress(address)) {
            m.refusal = who + QStringLiteral(" ha un numero per SMS non utilizzabile: ") + address;
            return m;
        }
        // The sender has no display name, only the options' SMS account.
        m.mail.from = {QString(), options.smsAccount};
        m.mail.to = {{QString(), address}};
        m.mail.subject = kSmsSubject;
        m.mail.text = text;
    } else {
        // The gateway route fills only the SMS fields and leaves the mail part empty.
        m.sms.Sender = options.agencyCell;
        m.sms.Destination = address;
        m.sms.Text = text;
    }
    return m;
}

QString MailingMessages::interruptedText(const MailingResult &result)
{
    // The chained arg calls fill %1, %2 and %3 in turn, and the two carriage returns put the error
    // text after a blank line. For example, sent 3 of 10 gives "inviati 3 di 10 messaggi." and
    // then the error.
    return QStringLiteral("Invio interrotto: inviati %1 di %2 messaggi.\r\r%3")
        .arg(result.sent)
        .arg(result.selected)
        .arg(result.error);
}

} // namespace outbound::messaging
