/*
 * Reads the five lists of the listing search's filter bar, at the same time, through LoadWorkers.
 * readClients turns each client row into an ID and a display text built by ClientText. readTexts
 * collects the first column of every row of a query. read wraps each query as a task that writes
 * into one field of a local ListingFilterLists, then passes them all to run. Because the tasks
 * hold references to that local value, read relies on run having finished every task before it
 * returns.
 */
#include "desk/listings/ListingFilterLists.h"

#include "desk/data/ClientText.h"
#include "desk/data/LoadWorkers.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::listings {

using platform::db::Query;
using platform::db::Transaction;

namespace {

QList<ListingClientItem> readClients(Transaction &transaction)
{
    // The query keeps only clients with at least one listing. Ordering by ID after DESCR keeps
    // clients with the same name in a stable order.
    Query q(transaction,
            QStringLiteral("select C.ID_CLIENTE,C.DESCR,C.EMAIL,C.TELEFONO1,C.TELEFONO2,"
                           "C.TELEFONO3 from CLIENTI C where exists (select 1 from "
                           "ANNUNCI_IMMOBILI A where A.ID_CLIENTE=C.ID_CLIENTE) "
                           "order by C.DESCR, C.ID_CLIENTE"));
    q.execute();
    QList<ListingClientItem> items;
    while (q.next()) {
        // The ID is stored next to the display text, so a choice can be found again by ID even
        // when two clients show the same text.
        items.append({q.asInt(0), desk::data::ClientText::of(q.asText(1), q.asText(2), q.asText(3),
                                                             q.asText(4), q.asText(5))});
    }
    return items;
}

QStringList readTexts(Transaction &transaction, const QString &sql)
{
    Query q(transaction, sql);
    q.execute();
    QStringList items;
    while (q.next())
        items.append(q.asText(0));
    return items;
}

} // namespace

ListingFilterLists ListingFilterLists::read(desk::data::LoadWorkers &readers,
                                            const platform::db::ConnectionSettings &settings)
{
    ListingFilterLists lists;
    // The destination is captured by reference and the SQL by value, because the SQL string is a
    // temporary that is gone by the time a reader runs the task.
    const auto texts = [](QStringList &into, const QString &sql) {
        return [&into, sql](Transaction &t) { into = readTexts(t, sql); };
    };
    // The longest first: each goes to the next reader that is free.
    std::vector<desk::data::LoadWorkers::Task> tasks;
    tasks.push_back([&lists](Transaction &t) { lists.clients = readClients(t); });
    // upper() together with distinct merges references that differ only in letter case: "ab1" and
    // "AB1" give a single item.
    tasks.push_back(texts(lists.references,
                          QStringLiteral("select distinct upper(AI.RIFERIMENTO) RIFERIMENTO from "
                                         "annunci_immobili AI order by AI.RIFERIMENTO")));
    // Listings with no locality add no empty item.
    tasks.push_back(texts(lists.localities,
                          QStringLiteral("select distinct upper(LOCALITA) LOCALITA from "
                                         "ANNUNCI_IMMOBILI where LOCALITA is not null order by "
                                         "upper(LOCALITA)")));
    tasks.push_back(
        texts(lists.towns, QStringLiteral("select distinct C.NOME from COMUNI C where exists "
                                          "(select 1 from ANNUNCI_IMMOBILI AI where "
                                          "AI.ID_COMUNE=C.ID_COMUNE) order by C.NOME")));
    tasks.push_back(texts(lists.propertyTypes,
                          QStringLiteral("select distinct T.DESCRIZIONE from TIPOLOGIE_IMMOBILI "
                                         "T where exists (select 1 from ANNUNCI_IMMOBILI AI "
                                         "where AI.ID_TIPOLOGIA_IMMOBILE=T.ID_TIPOLOGIA_IMMOBILE) "
                                         "order by T.DESCRIZIONE")));
    // Each task runs in its own transaction on whichever reader is free, so the order of pushing
    // affects only which list starts first.
    readers.run(settings, std::move(tasks));
    return lists;
}

} // namespace desk::listings
