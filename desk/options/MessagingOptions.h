#pragma once

#include "platform/net/SmtpSettings.h"

#include <QString>

namespace platform::db {
class Transaction;
}

namespace desk::options {

// The SMS route of OPZIONI.SMS_TIPO.
enum class SmsRoute { ByMail = 0, Gateway = 1 };

// What the sending windows read of the options row (OPZIONI, ID 0): the mail server, the
// agency's name, address and mobile, the SMS route with its two values and the templates.
// Passwords are given as typed (read from their stored forms).
struct MessagingOptions {
    QString smtpServer; // empty: sending by e-mail is not set up
    int smtpPort = 25;
    QString smtpAccount; // empty: no login
    QString smtpPassword;
    QString agencyName;  // AZ_RAGSOC
    QString agencyEmail; // AZ_EMAIL
    QString agencyCell;  // AZ_CELL, sender of gateway SMS
    SmsRoute smsRoute = SmsRoute::ByMail;
    QString smsAccount;      // route ByMail: sender address of SMS mails; Gateway: the password
    QString smsDomain;       // route ByMail: the provider's mail domain; Gateway: the user name
    QString subjectTemplate; // OGGETTO_EMAIL
    QString emailTemplate;   // CORPO_EMAIL
    QString smsTemplate;     // CORPO_SMS

    // A missing options row gives the defaults above.
    static MessagingOptions read(platform::db::Transaction &transaction);

    platform::net::SmtpSettings smtpSettings() const;
    // Whether "Invia SMS" can work: the two SMS values set (and, for the mail route, a mail
    // server that answered, which the caller knows).
    bool smsConfigured() const { return !smsAccount.isEmpty() && !smsDomain.isEmpty(); }
    QString gatewayUser() const { return smsDomain; }
    QString gatewayPassword() const { return smsAccount; }
};

} // namespace desk::options
