/*
 * Reads the options row ID 0 in a read-only transaction of its own and turns its columns into
 * ClientSearchOptions; when the row is missing the defaults stay, so e-mail and SMS are both off.
 */
#include "desk/clients/ClientSearchOptions.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::clients {

ClientSearchOptions ClientSearchOptions::read(platform::db::Database &database)
{
    ClientSearchOptions options;
    platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
    platform::db::Query q(transaction,
                          QStringLiteral("select SMTP_SERVER,SMS_ACCOUNT,SMS_DOMAIN,SMS_TIPO,"
                                         "AZ_EMAIL from OPZIONI where ID=0"));
    q.execute();
    if (q.next()) {
        // E-mail needs only a non-empty SMTP server text.
        options.emailAllowed = !q.asText(0).isEmpty();
        options.smsAccount = q.asText(1);
        options.smsDomain = q.asText(2);
        // SMS needs both an account and a domain: either one empty disables it.
        options.smsAllowed = !options.smsAccount.isEmpty() && !options.smsDomain.isEmpty();
        // A null SMS_TIPO reads as route 0.
        options.smsRoute = q.isNull(3) ? 0 : q.asInt(3);
        options.agencyEmail = q.asText(4);
    }
    // Committed even when no row came back; a throw before this skips the commit.
    transaction.commit();
    return options;
}

} // namespace desk::clients
