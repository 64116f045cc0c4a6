/*
 * Reads the request search's two filter lists and deletes a request, each call in a transaction of
 * its own that is committed before returning. The client list draws only on clients that have at
 * least one request, and the town list only on towns named by some request.
 */
#include "desk/requests/RequestSearchStore.h"

#include "desk/data/ClientText.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::requests {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

QList<RequestClientItem> RequestSearchStore::clients()
{
    Transaction transaction(m_database, TransactionMode::ReadOnly);
    // "distinct" lists a client once however many requests it has, and the rows come sorted by the
    // client's description.
    Query q(transaction,
            QStringLiteral("select distinct R.ID_CLIENTE,C.DESCR,C.EMAIL,C.TELEFONO1,C.TELEFONO2,"
                           "C.TELEFONO3 from RICHIESTE R join CLIENTI C on "
                           "C.ID_CLIENTE=R.ID_CLIENTE order by C.DESCR"));
    q.execute();
    QList<RequestClientItem> items;
    while (q.next()) {
        items.append({q.asInt(0), desk::data::ClientText::of(q.asText(1), q.asText(2), q.asText(3),
                                                             q.asText(4), q.asText(5))});
    }
    transaction.commit();
    return items;
}

QStringList RequestSearchStore::towns()
{
    Transaction transaction(m_database, TransactionMode::ReadOnly);
    Query q(transaction, QStringLiteral("select distinct NOME from RICHIESTE_COMUNI RC join "
                                        "COMUNI C on C.id_comune=RC.id_comune order by NOME"));
    q.execute();
    QStringList items;
    while (q.next())
        items.append(q.asText(0));
    transaction.commit();
    return items;
}

bool RequestSearchStore::deleteRequest(int requestId)
{
    Transaction transaction(m_database);
    const int deleted = platform::db::executeStatement(
        transaction, QStringLiteral("delete from RICHIESTE where ID_RICHIESTA=?"), {requestId});
    transaction.commit();
    // A request that was already gone deletes no row and gives false, after an empty commit.
    return deleted > 0;
}

} // namespace desk::requests
