#pragma once

#include <QString>

namespace platform::db {
class Database;
}

namespace desk::clients {

// What the client search reads of the options row (OPZIONI, ID 0): whether e-mail can be
// written (an SMTP server is set), whether SMS can (account and domain set), the SMS route
// (SMS_TIPO: 0 e-mail to the SMS domain, 1 the HTTP gateway) with its stored account, and
// the agency's own e-mail address. A missing row allows nothing.
struct ClientSearchOptions {
    bool emailAllowed = false;
    bool smsAllowed = false;
    int smsRoute = 0;
    QString smsAccount; // as stored (the gateway password is kept protected)
    QString smsDomain;
    QString agencyEmail;

    // Reads in a read-only transaction of its own; errors are thrown as DbError.
    static ClientSearchOptions read(platform::db::Database &database);
};

} // namespace desk::clients
