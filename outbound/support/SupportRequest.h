#pragma once

#include "desk/options/MessagingOptions.h"

#include "platform/net/MailClientLauncher.h"
#include "platform/net/MailMessage.h"

#include <QString>

#include <functional>

namespace outbound::support {

// What the support request sends, besides what the user typed: the agency's data of the
// options row and the support mailbox (Setup.ini, "Email Assistenza").
struct SupportAgency {
    QString name;  // AZ_RAGSOC
    QString vat;   // AZ_PIVA
    QString email; // AZ_EMAIL
    desk::options::MessagingOptions mail;

    static SupportAgency read(platform::db::Transaction &transaction);
};

// The texts of the support request's three ways, built without sending anything.
class SupportTexts {
public:
    // The e-mail through the agency's mail server: from the proper-cased agency name and its
    // address to "Assistenza Zelk" at the support mailbox.
    static platform::net::MailMessage mail(const SupportAgency &agency, const QString &mailbox,
                                           const QString &subject, const QString &message);
    // The draft for the default mail client: the typed subject, the message, an empty line
    // and the agency's name as it stands.
    static platform::net::MailDraft draft(const SupportAgency &agency, const QString &mailbox,
                                          const QString &subject, const QString &message);
};

// The way the request went.
enum class SupportRoute {
    Mail,       // the agency's mail server took it
    Exchange,   // the exchange server accepted it (reply code 0)
    MailClient, // handed to the default mail client, where the user sends it
};

// Sends one support request: through the agency's mail server when one is configured
// (when it cannot be reached, straight to the mail client), otherwise with the exchange
// command "RichiestaAssistenza" (any code but 0: the mail client). Throws, with an Italian
// text, when the mail server refuses the message or the mail client cannot be started: the
// request is then not sent and the caller keeps what the user typed. `runBlocking` runs the
// blocking calls, to the mail server and the hand-over to the mail client (the window runs
// them off the GUI thread).
class SupportRequest {
public:
    using Runner = std::function<void(const std::function<void()> &)>;

    SupportRequest(
        SupportAgency agency, QString mailbox, Runner runBlocking,
        platform::net::MailClientLauncher launcher = platform::net::MailClientLauncher());

    SupportRoute send(const QString &subject, const QString &message);

private:
    bool sendByMail(const QString &subject, const QString &message);

    SupportAgency m_agency;
    QString m_mailbox;
    Runner m_runBlocking;
    platform::net::MailClientLauncher m_launcher;
};

} // namespace outbound::support
