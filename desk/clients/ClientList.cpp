/*
 * Loads every client in DESCR order on the caller's transaction, making one Item per row whose
 * text itemText builds from the description, the three phones and the e-mail address.
 */
#include "desk/clients/ClientList.h"

#include "platform/db/Query.h"

#include <QStringList>

namespace desk::clients {

QList<ClientList::Item> ClientList::load(platform::db::Transaction &transaction)
{
    platform::db::Query query(transaction,
                              QStringLiteral("select ID_CLIENTE,DESCR,EMAIL,TELEFONO1,TELEFONO2,"
                                             "TELEFONO3 from CLIENTI order by DESCR"));
    query.execute();
    QList<Item> items;
    while (query.next()) {
        // EMAIL is column 2 of the select but the last argument of itemText; the phones are
        // columns 3 to 5.
        items.append({query.asInt(0), itemText(query.asText(1), query.asText(3), query.asText(4),
                                               query.asText(5), query.asText(2))});
    }
    return items;
}

QString ClientList::itemText(const QString &descr, const QString &phone1, const QString &phone2,
                             const QString &phone3, const QString &email)
{
    QStringList parts;
    if (!descr.isEmpty())
        parts << descr;
    // Example: phones "", "123", "" join to " 123 ", which trims to "123"; three empty phones give
    // an empty text and no part.
    const QString phones = QStringList{phone1, phone2, phone3}.join(QLatin1Char(' ')).trimmed();
    if (!phones.isEmpty())
        parts << phones;
    if (!email.isEmpty())
        parts << email;
    return parts.join(QLatin1Char(' '));
}

} // namespace desk::clients
