#pragma once

#include <QList>
#include <QString>

namespace platform::db {
class Transaction;
}

namespace desk::clients {

// The client drop-down list of the listing and request editors: every client in DESCR order,
// each shown as its description, phones and e-mail address.
class ClientList {
public:
    struct Item {
        int clientId = 0;
        QString text;
        bool operator==(const Item &) const = default;
    };

    // "select ID_CLIENTE,DESCR,EMAIL,TELEFONO1,TELEFONO2,TELEFONO3 from CLIENTI order by
    // DESCR" on the caller's transaction. Errors come as DbError.
    static QList<Item> load(platform::db::Transaction &transaction);

    // The text of one item: DESCR; TELEFONO1 + " " + TELEFONO2 + " " + TELEFONO3 trimmed at
    // both ends (an empty middle phone leaves two blanks inside); EMAIL; the parts that are
    // not empty joined by one blank.
    static QString itemText(const QString &descr, const QString &phone1, const QString &phone2,
                            const QString &phone3, const QString &email);
};

} // namespace desk::clients
