#pragma once

#include <QString>

namespace platform::db {
class Transaction;
}

namespace desk::data {

// How a client is named in lists and grids: the name (DESCR) when not empty, else the e-mail
// address when not empty, else the three phones joined by blanks, with the blanks at either
// end removed. Texts are taken as stored: a name of blanks only counts as not empty.
class ClientText {
public:
    static QString of(const QString &descr, const QString &email, const QString &phone1,
                      const QString &phone2, const QString &phone3);
    // The text of the client of that ID as stored now; empty when there is no such client.
    static QString read(platform::db::Transaction &transaction, int clientId);
};

} // namespace desk::data
