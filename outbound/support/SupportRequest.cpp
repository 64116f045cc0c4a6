/*
 * Sends a support request from the agency. SupportAgency::read gathers the agency's name, e-mail,
 * VAT number and mail settings. SupportTexts builds either a full message for SMTP or a short
 * draft for the desktop mail client. SupportRequest::send picks a route: direct mail when an SMTP
 * server is set, otherwise a remote command, and it falls back to a mail-client draft when that
 * route fails. Any work that may block goes through the injected runner.
 */
#include "outbound/support/SupportRequest.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/ProperCase.h"
#include "platform/db/Query.h"
#include "platform/exchange/SupportCommand.h"
#include "platform/net/NetError.h"
#include "platform/net/SmtpSession.h"

namespace outbound::support {

SupportAgency SupportAgency::read(platform::db::Transaction &transaction)
{
    SupportAgency agency;
    agency.mail = desk::options::MessagingOptions::read(transaction);
    agency.name = agency.mail.agencyName;
    agency.email = agency.mail.agencyEmail;
    // The VAT number comes from the options row with ID 0; without that row it stays empty.
    platform::db::Query q(transaction, QStringLiteral("select AZ_PIVA from OPZIONI where ID=0"));
    q.execute();
    if (q.next())
        agency.vat = q.asText(0);
    return agency;
}

platform::net::MailMessage SupportTexts::mail(const SupportAgency &agency, const QString &mailbox,
                                              const QString &subject, const QString &message)
{
    // The name is put in proper case for the sender and the body; the draft signs with the name as
    // stored.
    const QString name = desk::common::properCaseName(agency.name);
    platform::net::MailMessage mail;
    mail.from = {name, agency.email};
    mail.to = {{QStringLiteral("Assistenza Zelk"), mailbox}};
    mail.subject = QStringLiteral("Richiesta Assistenza Zelk");
    const QStringList lines{
        QStringLiteral("E` stata inviata una richiesta di Assistenza per ZELK."),
        QString(),
        QStringLiteral("I dati del richiedente sono i seguenti."),
        QString(),
        QStringLiteral("Ragione Sociale: ") + name,
        QStringLiteral("EMail: ") + agency.email,
        QStringLiteral("Partita IVA: ") + agency.vat,
        QString(),
        QStringLiteral("Oggetto: ") + subject,
        QString(),
        QStringLiteral("Messaggio:"),
        message};
    // Joined with CRLF line ends; the empty strings in the list become blank lines.
    mail.text = lines.join(QStringLiteral("\r\n"));
    return mail;
}

platform::net::MailDraft SupportTexts::draft(const SupportAgency &agency, const QString &mailbox,
                                             const QString &subject, const QString &message)
{
    // The draft carries only the recipient, the subject as given, and the message signed with the
    // agency name after a blank line.
    return {{mailbox}, subject, message + QStringLiteral("\r\n\r\n") + agency.name};
}

SupportRequest::SupportRequest(SupportAgency agency, QString mailbox, Runner runBlocking,
                               platform::net::MailClientLauncher launcher)
    : m_agency(std::move(agency)), m_mailbox(std::move(mailbox)),
      m_runBlocking(std::move(runBlocking)), m_launcher(std::move(launcher))
{
}

bool SupportRequest::sendByMail(const QString &subject, const QString &message)
{
    const platform::net::MailMessage mail =
        SupportTexts::mail(m_agency, m_mailbox, subject, message);
    bool connected = false;
    // connected is captured by reference and read after this call, so the runner must have run the
    // function by the time it returns.
    m_runBlocking([&] {
        platform::net::SmtpSession session(m_agency.mail.smtpSettings());
        try {
            session.connect();
        } catch (const platform::net::NetError &) {
            return; // an unreachable server: the mail client takes the request
        }
        // Set only after the connection succeeds. An exception thrown by send is not caught here,
        // so it does not fall back to the mail client.
        connected = true;
        session.send(mail);
    });
    return connected;
}

SupportRoute SupportRequest::send(const QString &subject, const QString &message)
{
    // An SMTP server that cannot be reached leads straight to the mail client; the remote command
    // is tried only when no server is set.
    if (!m_agency.mail.smtpServer.isEmpty()) {
        if (sendByMail(subject, message))
            return SupportRoute::Mail;
    } else {
        const QString command = platform::exchange::SupportCommand::richiestaAssistenza(
            m_agency.name, m_agency.vat, m_agency.email, subject, message);
        // A result code of 0 counts as sent; any other code falls through to the mail client.
        if (desk::common::mainWindowServices().remoteTransaction(command).code == 0)
            return SupportRoute::Exchange;
    }
    // The mail client may keep xdg-email waiting until its window closes: a blocking call too.
    const platform::net::MailDraft draft =
        SupportTexts::draft(m_agency, m_mailbox, subject, message);
    m_runBlocking([&] { m_launcher.compose(draft); });
    // Reported as the mail-client route once compose returns, without a result from it.
    return SupportRoute::MailClient;
}

} // namespace outbound::support
