/*
 * Reads the records that the listing and request sheets print from lists of IDs. Each public call
 * opens its own read-only transaction and runs the main select once per chunk of IDs through
 * forEachRow. The rows are then sorted in memory, because the main select has no order clause and
 * comes back chunk by chunk. Detail rows (photos, or towns and types) are attached by looking up
 * each record's position in an ID-to-index hash built after that sort. The call then commits.
 * choices serves the two selection lists with one fixed query each.
 */
#include "outbound/sheets/SheetStore.h"

#include "platform/db/IdList.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Cp1252.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace outbound::sheets {

namespace {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

// The listing's own columns, then the joined names under aliases of their own.
const QString kListingSelect = QStringLiteral(
    "select AI.ID_ANNUNCIO_IMMOBILE, AI.ID_CLIENTE, CL.DESCR CLIENTE, CL.TELEFONO1 CLITEL1, "
    "CL.TELEFONO2 CLITEL2, CL.TELEFONO3 CLITEL3, AI.ID_COMUNE, CO.NOME COMUNE, "
    "AI.ID_TIPOLOGIA_IMMOBILE, TI.DESCRIZIONE TIPOLOGIA_IMMOBILE, AI.ID_TIPOLOGIA_ANNUNCIO, "
    "TA.DESCRIZIONE TIPOLOGIA_ANNUNCIO, AI.RIFERIMENTO, AI.PREZZO, AI.NOTE_PREZZO, "
    "AI.PREZZO_VISIBILE, AI.MQ, AI.NR_LOCALI, AI.NOTE_LOCALI, AI.NR_SERVIZI, "
    "AI.NR_SERVIZI_FINESTR, AI.LOCALITA, AI.INDIRIZZO, AI.DESCRIZIONE, AI.DATA_INSERIMENTO, "
    "AI.DATA_AGGIORNAMENTO, AI.FOTOSN, AI.PRIORITA, AI.MAPPA, AI.NCOSTRUZIONESN, AI.NR_CAMERE, "
    "AI.NR_CAMERE_DOPPIE, AI.BOX_AUTO, AI.MQ_BOX, AI.ARREDATO, AI.SOGGIORNO, AI.STUDIO, "
    "AI.RIPOSTIGLIO, AI.TAVERNA, AI.SOFFITTA, AI.SOPPALCO, AI.BALCONE, AI.TERRAZZO, "
    "AI.MANSARDA, AI.CANTINA, AI.GIARDINO, AI.MQ_GIARDINO, AI.UNITA_IMMOBILIARE, AI.PIANO, "
    "AI.TOTALE_PIANI, AI.SPESE_COND_MENSILI, AI.CONDIZIONI, AI.ASCENSORE, AI.CUCINA, "
    "AI.RISCALDAMENTO, AI.CONDIZIONATORE, AI.INDIRIZZO_VISIBILE, AI.DISPONIBILITA, "
    "AI.DESCRIZIONE_TED, AI.DESCRIZIONE_ING, AI.DESCRIZIONE_FRA, AI.DESCRIZIONE_SPA, "
    "AI.CAP_ANNUNCIO, AI.ELIMINATO, AI.DESCRIZIONE_VETRINA, AI.NOTE, AI.LUOGO_X_APPUNTAMENTO "
    "from ANNUNCI_IMMOBILI AI "
    "left join CLIENTI CL on CL.ID_CLIENTE=AI.ID_CLIENTE "
    "left join COMUNI CO on CO.ID_COMUNE=AI.ID_COMUNE "
    "left join TIPOLOGIE_IMMOBILI TI on TI.ID_TIPOLOGIA_IMMOBILE=AI.ID_TIPOLOGIA_IMMOBILE "
    "left join TIPOLOGIE_ANNUNCI TA on TA.ID_TIPOLOGIA_ANNUNCIO=AI.ID_TIPOLOGIA_ANNUNCIO "
    "where AI.ID_ANNUNCIO_IMMOBILE in (");

const QString kRequestSelect = QStringLiteral(
    "select R.ID_RICHIESTA, R.ID_CLIENTE, R.PREZZO_MIN, R.PREZZO_MAX, R.MQ_MIN, R.MQ_MAX, "
    "R.NR_LOCALI_MIN, R.NR_LOCALI_MAX, R.NR_SERVIZI_MIN, R.NR_SERVIZI_MAX, R.NR_CAMERE_MIN, "
    "R.NR_CAMERE_MAX, R.BOX_AUTO, R.BALCONE, R.TERRAZZO, R.CANTINA, R.GIARDINO, R.CONDIZIONI, "
    "R.ASCENSORE, R.CONDIZIONATORE, R.SPAZIO_APERTO, R.FONTE, R.NOTE, R.DATA_ULT_MODIFICA, "
    "R.ID_STORICO, C.DESCR, C.TELEFONO1, C.TELEFONO2, C.TELEFONO3, C.EMAIL, "
    "C.NOTE CLIENTE_NOTE "
    "from RICHIESTE R left join CLIENTI C on C.ID_CLIENTE=R.ID_CLIENTE "
    "where R.ID_RICHIESTA in (");

// Runs `head` + placeholders + `tail` once per chunk of IDs, calling `row` for each row.
void forEachRow(Transaction &transaction, const QList<int> &ids, const QString &head,
                const QString &tail, const std::function<void(Query &)> &row)
{
    // forEachIdChunk splits the IDs into lists small enough for one IN clause. Each chunk gets its
    // own query with as many placeholders as IDs, and the query is closed before the next chunk
    // starts.
    platform::db::forEachIdChunk(ids, [&](const QList<int> &chunk) {
        // head must end with the opening parenthesis of the IN list; the closing one is added
        // here, so tail starts after the list, for example with an order clause.
        Query query(transaction,
                    head + platform::db::placeholders(int(chunk.size())) + u')' + tail);
        // Parameters are bound by zero-based position, in the same order as the IDs of the chunk.
        for (int i = 0; i < chunk.size(); ++i)
            query.bindInt(i, chunk.at(i));
        query.execute();
        while (query.next())
            row(query);
        query.close();
    });
}

// Maps each record's ID to its current position in the list. It must be rebuilt after any
// reordering. When two records share an ID, the later position wins because insert replaces.
QHash<int, int> indexById(const QList<SheetRecord> &records)
{
    QHash<int, int> index;
    for (int i = 0; i < records.size(); ++i)
        index.insert(records.at(i).id, i);
    return index;
}

// A detail list of each request: "ID_RICHIESTA, name" rows in name order.
void readRequestDetail(Transaction &transaction, const QList<int> &ids, const QString &select,
                       const QString &tail, QList<SheetRecord> &records,
                       QStringList SheetRecord::*list)
{
    // The index is taken once; the records are only appended to afterwards, never reordered, so
    // the positions stay valid for the whole pass.
    const QHash<int, int> index = indexById(records);
    forEachRow(transaction, ids, select, tail, [&](Query &q) {
        // -1 marks a detail row whose ID has no record, for example a request ID whose main row
        // was not returned; such rows are skipped.
        const int at = index.value(q.asInt(0), -1);
        if (at >= 0)
            (records[at].*list) << q.asText(1);
    });
}

// Runs one two-column query in its own read-only transaction and returns (column 0 as int, column
// 1 as text) pairs in the order the query gives.
QList<std::pair<int, QString>> choices(platform::db::Database &database, const QString &sql)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    Query query(transaction, sql);
    query.execute();
    QList<std::pair<int, QString>> items;
    while (query.next())
        items.append({query.asInt(0), query.asText(1)});
    query.close();
    transaction.commit();
    return items;
}

} // namespace

bool SheetStore::textBefore(const QString &a, const QString &b)
{
    // Compares the WIN1252 byte encodings rather than QString's UTF-16 units, so that the
    // in-memory sort after chunked reads follows the database's text order. An empty text sorts
    // before any non-empty one.
    return platform::text::encodeCp1252(a) < platform::text::encodeCp1252(b);
}

QList<SheetRecord> SheetStore::listings(platform::db::Database &database, const QList<int> &ids,
                                        const PathResolver &resolve)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    QList<SheetRecord> records;
    // The rows of each chunk arrive in no set order, and the chunks follow one another; the sort
    // below puts them into one order.
    forEachRow(transaction, ids, kListingSelect, QString(), [&](Query &q) {
        records << SheetRecord::fromRow(q, QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
    });
    // With the ID as tie-break the order is total. Equal references, including two empty ones
    // (missing values read as empty text), fall back to ascending ID.
    std::stable_sort(records.begin(), records.end(),
                     [](const SheetRecord &a, const SheetRecord &b) {
                         const QString ra = a.text(QStringLiteral("RIFERIMENTO"));
                         const QString rb = b.text(QStringLiteral("RIFERIMENTO"));
                         if (ra != rb)
                             return textBefore(ra, rb);
                         return a.id < b.id;
                     });
    // Built after the sort so the positions point at the records' final places.
    const QHash<int, int> index = indexById(records);
    forEachRow(transaction, ids,
               QStringLiteral("select ID_ANNUNCIO_IMMOBILE, PATH_IMAGE from PHOTOGALLERY where "
                              "ID_ANNUNCIO_IMMOBILE in ("),
               QStringLiteral(" order by ID_ANNUNCIO_IMMOBILE, PRINCIPALE desc, ID_PHOTOGALLERY"),
               [&](Query &q) {
                   // Photo rows of a listing that the main select did not return are ignored.
                   const int at = index.value(q.asInt(0), -1);
                   if (at < 0)
                       return;
                   const QString stored = q.asText(1);
                   // Without a resolver the stored path is used unchanged.
                   const QString path = resolve ? resolve(stored) : stored;
                   // A row counts for the photo band even when its file is gone.
                   records[at].values.insert(QStringLiteral("HAS_PHOTO_ROWS"), true);
                   // Only paths naming an existing regular file are kept. All photo rows of one
                   // listing fall in the same ID chunk, so the query's order (main photo first,
                   // then photo ID) holds for each listing's list.
                   if (!path.isEmpty() && QFileInfo(path).isFile())
                       records[at].photos << path;
               });
    transaction.commit();
    return records;
}

QList<SheetRecord> SheetStore::requests(platform::db::Database &database, const QList<int> &ids)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    QList<SheetRecord> records;
    // Same chunked read as for listings. A request without a client reads DESCR as empty text and
    // so sorts ahead of every named one.
    forEachRow(transaction, ids, kRequestSelect, QString(), [&](Query &q) {
        records << SheetRecord::fromRow(q, QStringLiteral("ID_RICHIESTA"));
    });
    std::stable_sort(records.begin(), records.end(),
                     [](const SheetRecord &a, const SheetRecord &b) {
                         const QString da = a.text(QStringLiteral("DESCR"));
                         const QString db = b.text(QStringLiteral("DESCR"));
                         if (da != db)
                             return textBefore(da, db);
                         return a.id < b.id;
                     });
    // Each detail list is read in its own chunked pass inside the same transaction and appended
    // through the member pointer. The inner join drops a link row whose town no longer exists.
    // Names are sorted by the query, and all rows of one request arrive in one chunk.
    readRequestDetail(
        transaction, ids,
        QStringLiteral("select R.ID_RICHIESTA, C.NOME from RICHIESTE_COMUNI R join "
                       "COMUNI C on C.ID_COMUNE=R.ID_COMUNE where R.ID_RICHIESTA in ("),
        QStringLiteral(" order by C.NOME"), records, &SheetRecord::towns);
    // Listing-type names, sorted the same way; link rows whose type is gone are dropped by the
    // inner join.
    readRequestDetail(transaction, ids,
                      QStringLiteral("select R.ID_RICHIESTA, T.DESCRIZIONE from "
                                     "RICHIESTE_TIP_ANNUNCI R join TIPOLOGIE_ANNUNCI T on "
                                     "T.ID_TIPOLOGIA_ANNUNCIO=R.ID_TIP_ANNUNCIO where "
                                     "R.ID_RICHIESTA in ("),
                      QStringLiteral(" order by T.DESCRIZIONE"), records,
                      &SheetRecord::listingTypes);
    // Property types use the plural name column, both for the text and for its order.
    readRequestDetail(transaction, ids,
                      QStringLiteral("select R.ID_RICHIESTA, T.DESCRIZIONE_PLURALE from "
                                     "RICHIESTE_TIP_IMMOBILI R join TIPOLOGIE_IMMOBILI T on "
                                     "T.ID_TIPOLOGIA_IMMOBILE=R.ID_TIP_IMMOBILE where "
                                     "R.ID_RICHIESTA in ("),
                      QStringLiteral(" order by T.DESCRIZIONE_PLURALE"), records,
                      &SheetRecord::propertyTypes);
    // Committed only after all four passes, so every list of a record comes from the same
    // read-only transaction.
    transaction.commit();
    return records;
}

QList<std::pair<int, QString>> SheetStore::activeListings(platform::db::Database &database)
{
    // Only listings stored with ELIMINATO 'N' are offered; a null or any other value is left out
    // by the where clause.
    return choices(database, QStringLiteral("select ID_ANNUNCIO_IMMOBILE, RIFERIMENTO from "
                                            "ANNUNCI_IMMOBILI where ELIMINATO='N' order by "
                                            "RIFERIMENTO"));
}

QList<std::pair<int, QString>> SheetStore::requestChoices(platform::db::Database &database)
{
    // The inner join leaves out requests without a matching client. Requests of the same client
    // come one per item, ordered by request ID.
    return choices(database, QStringLiteral("select R.ID_RICHIESTA, C.DESCR from RICHIESTE R join "
                                            "CLIENTI C on C.ID_CLIENTE=R.ID_CLIENTE order by "
                                            "C.DESCR, R.ID_RICHIESTA"));
}

} // namespace outbound::sheets
