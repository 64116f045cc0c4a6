/*
 * Reads the options row with ID 0 into a MessagingOptions, turning stored passwords back into
 * typed ones, and builds the SMTP settings from its mail fields.
 */
#include "desk/options/MessagingOptions.h"

#include "desk/common/GatewayPassword.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/Query.h"

namespace desk::options {

MessagingOptions MessagingOptions::read(platform::db::Transaction &transaction)
{
    MessagingOptions options;
    platform::db::Query q(transaction, QStringLiteral("select * from OPZIONI where ID=0"));
    q.execute();
    if (!q.next())
        return options;
    options.smtpServer = q.asText("SMTP_SERVER");
    // A null or non-positive port falls back to 25; for example, 0 gives 25.
    options.smtpPort =
        q.isNull("SMTP_PORT") || q.asInt("SMTP_PORT") <= 0 ? 25 : q.asInt("SMTP_PORT");
    options.smtpAccount = q.asText("SMTP_ACCOUNT");
    options.smtpPassword = desk::common::fromStoredPassword(q.asText("SMTP_PWD"));
    options.agencyName = q.asText("AZ_RAGSOC");
    options.agencyEmail = q.asText("AZ_EMAIL").trimmed();
    options.agencyCell = q.asText("AZ_CELL");
    // Only SMS_TIPO 1 selects the gateway; every other value means the mail route.
    options.smsRoute = q.asInt("SMS_TIPO") == 1 ? SmsRoute::Gateway : SmsRoute::ByMail;
    options.smsDomain = q.asText("SMS_DOMAIN").trimmed();
    const QString account = q.asText("SMS_ACCOUNT");
    // The route must be set first: on the gateway route SMS_ACCOUNT holds the stored gateway
    // password and is decoded; on the mail route it is a sender address and is only trimmed.
    options.smsAccount = options.smsRoute == SmsRoute::Gateway
                             ? desk::common::fromStoredGatewayPassword(account)
                             : account.trimmed();
    options.subjectTemplate = q.asText("OGGETTO_EMAIL");
    options.emailTemplate = q.asText("CORPO_EMAIL");
    options.smsTemplate = q.asText("CORPO_SMS");
    return options;
}

platform::net::SmtpSettings MessagingOptions::smtpSettings() const
{
    platform::net::SmtpSettings settings;
    settings.host = smtpServer;
    settings.port = smtpPort;
    settings.user = smtpAccount;
    settings.password = smtpPassword;
    return settings;
}

} // namespace desk::options
