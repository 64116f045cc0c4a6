/*
 * Writes test rows straight into the database. insert turns a column map into a parameterised
 * insert. Each typed helper draws a fresh ID through next, fills in its fixed default columns,
 * merges the caller's `more` over them and hands the map to insert. next and insert each open and
 * commit a transaction of their own, so a helper that needs an ID commits two transactions.
 * listings instead draws every ID and inserts every row inside one transaction.
 */
#include "tests/outbound/sheets/SheetRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QStringList>

namespace tests {

using platform::db::Transaction;

// The table and column names are pasted into the SQL text, while the values go as positional
// parameters. QVariantMap iterates in key order, so names, marks and values stay aligned index by
// index. For example, {"B":"x","A":1} gives "insert into T (A,B) values (?,?)" bound to [1,"x"].
void SheetRecords::insert(const QString &table, const QVariantMap &columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    Transaction t(m_db);
    platform::db::executeStatement(t,
                                   QStringLiteral("insert into %1 (%2) values (%3)")
                                       .arg(table, names.join(u','), marks.join(u',')),
                                   values);
    t.commit();
}

// Reads the named generator's next value in its own committed transaction and narrows it to int.
int SheetRecords::next(const char *generator)
{
    Transaction t(m_db);
    const int id = int(platform::db::generatorValue(t, QLatin1String(generator)));
    t.commit();
    return id;
}

int SheetRecords::client(const QString &name, const QVariantMap &more)
{
    const int id = next("GEN_CLIENTI_ID");
    // ID and name come first, so a `more` that also holds one of these keys replaces it.
    QVariantMap columns{{"ID_CLIENTE", id}, {"DESCR", name}};
    columns.insert(more);
    insert(QStringLiteral("CLIENTI"), columns);
    return id;
}

int SheetRecords::listing(int clientId, const QString &reference, const QVariantMap &more)
{
    const int id = next("GEN_ANNUNCI_IMMOBILI_ID");
    // The fixed IDs and flags are the defaults of every listing made here, before `more` is merged
    // over them.
    QVariantMap columns{
        {"ID_ANNUNCIO_IMMOBILE", id}, {"ID_CLIENTE", clientId},     {"ID_COMUNE", 28001},
        {"ID_TIPOLOGIA_IMMOBILE", 4}, {"ID_TIPOLOGIA_ANNUNCIO", 1}, {"RIFERIMENTO", reference},
        {"ELIMINATO", "N"},           {"PREZZO_VISIBILE", "S"},     {"INDIRIZZO_VISIBILE", "S"}};
    // QMap::insert(map) overwrites keys already present, so `more` can change these defaults as
    // well as add columns.
    columns.insert(more);
    insert(QStringLiteral("ANNUNCI_IMMOBILI"), columns);
    return id;
}

QList<int> SheetRecords::listings(int clientId, int count)
{
    QList<int> ids;
    Transaction t(m_db);
    // Prepared once and bound again for each row. Price, town and types are literals, so the rows
    // differ only in ID, client and reference.
    platform::db::Query query(
        t, QStringLiteral("insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, "
                          "ID_COMUNE, ID_TIPOLOGIA_IMMOBILE, ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, "
                          "PREZZO, ELIMINATO) values (?, ?, 28001, 4, 1, ?, 100000, 'N')"));
    for (int i = 0; i < count; ++i) {
        const int id =
            int(platform::db::generatorValue(t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
        query.bindInt(0, id);
        query.bindInt(1, clientId);
        // Zero-padded to five digits: i = 7 gives "MASSA-00007", so the references sort as text in
        // the order they were made.
        query.bindText(2, QStringLiteral("MASSA-%1").arg(i, 5, 10, QLatin1Char('0')));
        query.execute();
        ids << id;
    }
    t.commit();
    return ids;
}

int SheetRecords::photo(int listingId, const QString &path, bool main)
{
    const int id = next("GEN_PHOTOGALLERY_ID");
    insert(QStringLiteral("PHOTOGALLERY"), {{"ID_PHOTOGALLERY", id},
                                            {"ID_ANNUNCIO_IMMOBILE", listingId},
                                            {"PATH_IMAGE", path},
                                            {"PRINCIPALE", main ? "S" : "N"}});
    return id;
}

int SheetRecords::request(int clientId, const QVariantMap &more)
{
    const int id = next("GEN_RICHIESTE_ID");
    QVariantMap columns{{"ID_RICHIESTA", id},
                        {"ID_CLIENTE", clientId == 0 ? QVariant() : QVariant(clientId)}};
    columns.insert(more);
    insert(QStringLiteral("RICHIESTE"), columns);
    return id;
}

void SheetRecords::requestTown(int requestId, int townId)
{
    // One link row per call, so a request with several towns needs one call per town. The same
    // holds for the two type tables below.
    insert(QStringLiteral("RICHIESTE_COMUNI"),
           {{"ID_RICHIESTA", requestId}, {"ID_COMUNE", townId}});
}

void SheetRecords::requestListingType(int requestId, int typeId)
{
    insert(QStringLiteral("RICHIESTE_TIP_ANNUNCI"),
           {{"ID_RICHIESTA", requestId}, {"ID_TIP_ANNUNCIO", typeId}});
}

void SheetRecords::requestPropertyType(int requestId, int typeId)
{
    insert(QStringLiteral("RICHIESTE_TIP_IMMOBILI"),
           {{"ID_RICHIESTA", requestId}, {"ID_TIP_IMMOBILE", typeId}});
}

} // namespace tests
