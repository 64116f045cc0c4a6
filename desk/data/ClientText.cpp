/*
 * Builds the text a client is shown by, from field values given by the caller or from the CLIENTI
 * row of an ID read in the caller's transaction. read() fetches the five columns and hands them
 * straight to of().
 */
#include "desk/data/ClientText.h"

#include "desk/data/SqlSemantics.h"

#include "platform/db/Query.h"

namespace desk::data {

QString ClientText::of(const QString &descr, const QString &email, const QString &phone1,
                       const QString &phone2, const QString &phone3)
{
    if (!descr.isEmpty())
        return descr;
    if (!email.isEmpty())
        return email;
    return SqlSemantics::trimmed(phone1 + u' ' + phone2 + u' ' + phone3);
}

QString ClientText::read(platform::db::Transaction &transaction, int clientId)
{
    platform::db::Query q(transaction,
                          QStringLiteral("select DESCR,EMAIL,TELEFONO1,TELEFONO2,TELEFONO3 "
                                         "from CLIENTI where ID_CLIENTE=:ID"));
    q.bindInt(QStringLiteral("ID"), clientId);
    q.execute();
    if (!q.next())
        return {};
    // Column indexes follow the select's order, DESCR at 0 through TELEFONO3 at 4, which is the
    // order of of()'s parameters.
    return of(q.asText(0), q.asText(1), q.asText(2), q.asText(3), q.asText(4));
}

} // namespace desk::data
