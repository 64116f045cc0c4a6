#include "desk/listings/ListingFilterLists.h"

#include "desk/data/ClientText.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::listings {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

QList<ListingClientItem> ListingFilterLists::clients()
{
    Transaction transaction(m_database, TransactionMode::ReadOnly);
    Query q(transaction,
            QStringLiteral("select C.ID_CLIENTE,C.DESCR,C.EMAIL,C.TELEFONO1,C.TELEFONO2,"
                           "C.TELEFONO3 from CLIENTI C where exists (select 1 from "
                           "ANNUNCI_IMMOBILI A where A.ID_CLIENTE=C.ID_CLIENTE) "
                           "order by C.DESCR, C.ID_CLIENTE"));
    q.execute();
    QList<ListingClientItem> items;
    while (q.next()) {
        items.append({q.asInt(0), desk::data::ClientText::of(q.asText(1), q.asText(2), q.asText(3),
                                                             q.asText(4), q.asText(5))});
    }
    transaction.commit();
    return items;
}

QStringList ListingFilterLists::texts(const QString &sql)
{
    Transaction transaction(m_database, TransactionMode::ReadOnly);
    Query q(transaction, sql);
    q.execute();
    QStringList items;
    while (q.next())
        items.append(q.asText(0));
    transaction.commit();
    return items;
}

QStringList ListingFilterLists::towns()
{
    return texts(QStringLiteral("select distinct C.NOME from COMUNI C where exists (select 1 "
                                "from ANNUNCI_IMMOBILI AI where AI.ID_COMUNE=C.ID_COMUNE) "
                                "order by C.NOME"));
}

QStringList ListingFilterLists::propertyTypes()
{
    return texts(QStringLiteral("select distinct T.DESCRIZIONE from TIPOLOGIE_IMMOBILI T where "
                                "exists (select 1 from ANNUNCI_IMMOBILI AI where "
                                "AI.ID_TIPOLOGIA_IMMOBILE=T.ID_TIPOLOGIA_IMMOBILE) "
                                "order by T.DESCRIZIONE"));
}

QStringList ListingFilterLists::localities()
{
    return texts(QStringLiteral("select distinct upper(LOCALITA) LOCALITA from ANNUNCI_IMMOBILI "
                                "where LOCALITA is not null order by upper(LOCALITA)"));
}

QStringList ListingFilterLists::references()
{
    return texts(QStringLiteral("select distinct upper(AI.RIFERIMENTO) RIFERIMENTO from "
                                "annunci_immobili AI order by AI.RIFERIMENTO"));
}

} // namespace desk::listings
