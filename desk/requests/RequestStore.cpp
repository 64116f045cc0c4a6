/*
 * Turns a RequestRecord into RICHIESTE rows and back, on a transaction owned by the caller. A
 * request is one RICHIESTE row plus three list tables (listing types, property types, towns), all
 * keyed by ID_RICHIESTA. load reads the row and then the lists. save writes the row and rebuilds
 * the lists inside one savepoint, so a failure in any statement leaves none of them applied. The
 * remaining queries feed the editor's property-type tree, locality list and source list.
 */
#include "desk/requests/RequestStore.h"

#include "platform/db/IdList.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cmath>
#include <limits>

namespace desk::requests {

namespace {

using platform::db::Query;

// Named parameter shared by every statement here that is keyed by request.
const QString kKey = QStringLiteral("ID_RICHIESTA");

// The whole part of a stored bound, cut towards zero.
int whole(double value)
{
    // Trunc cuts towards zero, so 85.9 becomes 85 and -2.7 becomes -2; values past the int range
    // are clamped to INT_MAX or INT_MIN rather than converted.
    const double cut = std::trunc(value);
    if (cut >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (cut <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cut);
}

const QString kUpdate = QStringLiteral(
    "update RICHIESTE set ID_CLIENTE=:ID_CLIENTE,PREZZO_MIN=:PREZZO_MIN,PREZZO_MAX=:PREZZO_MAX,"
    "MQ_MIN=:MQ_MIN,MQ_MAX=:MQ_MAX,NR_LOCALI_MIN=:NR_LOCALI_MIN,NR_LOCALI_MAX=:NR_LOCALI_MAX,"
    "NR_SERVIZI_MIN=:NR_SERVIZI_MIN,NR_SERVIZI_MAX=:NR_SERVIZI_MAX,NR_CAMERE_MIN=:NR_CAMERE_MIN,"
    "NR_CAMERE_MAX=:NR_CAMERE_MAX,BOX_AUTO=:BOX_AUTO,BALCONE=:BALCONE,TERRAZZO=:TERRAZZO,"
    "CANTINA=:CANTINA,GIARDINO=:GIARDINO,SPAZIO_APERTO=:SPAZIO_APERTO,CONDIZIONI=:CONDIZIONI,"
    "ASCENSORE=:ASCENSORE,CONDIZIONATORE=:CONDIZIONATORE,FONTE=:FONTE,LOCALITA=:LOCALITA,"
    "NOTE=:NOTE where ID_RICHIESTA=:ID_RICHIESTA");

const QString kInsert = QStringLiteral(
    "insert into RICHIESTE (ID_RICHIESTA,ID_CLIENTE,PREZZO_MIN,PREZZO_MAX,MQ_MIN,MQ_MAX,"
    "NR_LOCALI_MIN,NR_LOCALI_MAX,NR_SERVIZI_MIN,NR_SERVIZI_MAX,NR_CAMERE_MIN,NR_CAMERE_MAX,"
    "BOX_AUTO,BALCONE,TERRAZZO,CANTINA,GIARDINO,SPAZIO_APERTO,CONDIZIONI,ASCENSORE,"
    "CONDIZIONATORE,FONTE,LOCALITA,NOTE) values (:ID_RICHIESTA,:ID_CLIENTE,:PREZZO_MIN,"
    ":PREZZO_MAX,:MQ_MIN,:MQ_MAX,:NR_LOCALI_MIN,:NR_LOCALI_MAX,:NR_SERVIZI_MIN,"
    ":NR_SERVIZI_MAX,:NR_CAMERE_MIN,:NR_CAMERE_MAX,:BOX_AUTO,:BALCONE,:TERRAZZO,:CANTINA,"
    ":GIARDINO,:SPAZIO_APERTO,:CONDIZIONI,:ASCENSORE,:CONDIZIONATORE,:FONTE,:LOCALITA,:NOTE)");

// Fills every named parameter of either kUpdate or kInsert; both statements use the same names, so
// one binder serves the update and the insert.
void bindRecord(Query &q, int requestId, const RequestRecord &r)
{
    q.bindInt(kKey, requestId);
    q.bindInt(QStringLiteral("ID_CLIENTE"), r.clientId);
    q.bindCurrency(QStringLiteral("PREZZO_MIN"), r.priceMin);
    q.bindCurrency(QStringLiteral("PREZZO_MAX"), r.priceMax);
    q.bindDouble(QStringLiteral("MQ_MIN"), r.areaMin);
    q.bindDouble(QStringLiteral("MQ_MAX"), r.areaMax);
    q.bindInt(QStringLiteral("NR_LOCALI_MIN"), r.roomsMin);
    q.bindInt(QStringLiteral("NR_LOCALI_MAX"), r.roomsMax);
    q.bindInt(QStringLiteral("NR_SERVIZI_MIN"), r.bathroomsMin);
    q.bindInt(QStringLiteral("NR_SERVIZI_MAX"), r.bathroomsMax);
    q.bindInt(QStringLiteral("NR_CAMERE_MIN"), r.bedroomsMin);
    q.bindInt(QStringLiteral("NR_CAMERE_MAX"), r.bedroomsMax);
    q.bindText(QStringLiteral("BOX_AUTO"), r.garage);
    q.bindText(QStringLiteral("BALCONE"), RequestRecord::flag(r.balcony));
    q.bindText(QStringLiteral("TERRAZZO"), RequestRecord::flag(r.terrace));
    q.bindText(QStringLiteral("CANTINA"), RequestRecord::flag(r.cellar));
    q.bindText(QStringLiteral("GIARDINO"), RequestRecord::flag(r.garden));
    q.bindText(QStringLiteral("SPAZIO_APERTO"), RequestRecord::flag(r.openSpace));
    q.bindText(QStringLiteral("CONDIZIONI"), r.condition);
    q.bindText(QStringLiteral("ASCENSORE"), RequestRecord::flag(r.lift));
    q.bindText(QStringLiteral("CONDIZIONATORE"), RequestRecord::flag(r.airConditioning));
    q.bindText(QStringLiteral("FONTE"), r.source);
    // The locality is stored trimmed, so " Centro " is saved as "Centro".
    q.bindText(QStringLiteral("LOCALITA"), r.locality.trimmed());
    q.bindMemo(QStringLiteral("NOTE"), r.note);
}

// One statement per ID in the list, in the list's order.
void insertEach(platform::db::Transaction &t, const QString &sql, const QString &column,
                int requestId, const QList<int> &ids)
{
    // With no IDs, no statement is prepared at all.
    if (ids.isEmpty())
        return;
    // One prepared statement, rebound and executed once per ID.
    Query insert(t, sql);
    for (int id : ids) {
        insert.bindInt(kKey, requestId);
        insert.bindInt(column, id);
        insert.execute();
    }
}

// Runs a one-column query keyed by the request and gathers its first column as ints, in the order
// the query returns them.
QList<int> idsOf(platform::db::Transaction &t, const QString &sql, int requestId)
{
    Query query(t, sql);
    query.bindInt(kKey, requestId);
    query.execute();
    QList<int> ids;
    while (query.next())
        ids.append(query.asInt(0));
    return ids;
}

} // namespace

std::optional<RequestRecord> RequestStore::load(int requestId)
{
    Query query(m_transaction,
                QStringLiteral("select * from RICHIESTE where ID_RICHIESTA=:ID_RICHIESTA"));
    query.bindInt(kKey, requestId);
    query.execute();
    if (!query.next())
        return std::nullopt;
    // Every bound column, even the whole-number ones, is read as a double first; whole() then
    // converts it.
    const auto number = [&query](const char *column) {
        return query.asDouble(QLatin1String(column));
    };
    const auto wanted = [&query](const char *column) {
        // A flag counts as wanted only when the column holds exactly "S"; any other text, the
        // empty one included, reads as not wanted.
        return query.asText(QLatin1String(column)) == u"S";
    };
    RequestRecord r;
    r.clientId = query.asInt(QStringLiteral("ID_CLIENTE"));
    r.priceMin = number("PREZZO_MIN");
    r.priceMax = number("PREZZO_MAX");
    r.areaMin = whole(number("MQ_MIN"));
    r.areaMax = whole(number("MQ_MAX"));
    r.roomsMin = whole(number("NR_LOCALI_MIN"));
    r.roomsMax = whole(number("NR_LOCALI_MAX"));
    r.bathroomsMin = whole(number("NR_SERVIZI_MIN"));
    r.bathroomsMax = whole(number("NR_SERVIZI_MAX"));
    r.bedroomsMin = whole(number("NR_CAMERE_MIN"));
    r.bedroomsMax = whole(number("NR_CAMERE_MAX"));
    r.garage = query.asText(QStringLiteral("BOX_AUTO"));
    r.condition = query.asText(QStringLiteral("CONDIZIONI"));
    r.balcony = wanted("BALCONE");
    r.terrace = wanted("TERRAZZO");
    r.cellar = wanted("CANTINA");
    r.garden = wanted("GIARDINO");
    r.openSpace = wanted("SPAZIO_APERTO");
    r.lift = wanted("ASCENSORE");
    r.airConditioning = wanted("CONDIZIONATORE");
    r.source = query.asText(QStringLiteral("FONTE"));
    r.locality = query.asText(QStringLiteral("LOCALITA"));
    r.note = query.asText(QStringLiteral("NOTE"));
    // The main row's cursor is closed before the list queries run on the same transaction.
    query.close();

    for (int type : idsOf(m_transaction,
                          QStringLiteral("select ID_TIP_ANNUNCIO from RICHIESTE_TIP_ANNUNCI where "
                                         "ID_RICHIESTA=:ID_RICHIESTA"),
                          requestId)) {
        // Only types 1 to 3 are kept, because the editor checks item type - 1 of its listing-type
        // list; a stored type 2 checks the second item.
        if (type >= 1 && type <= 3)
            r.listingTypeIds.append(type);
    }
    // Ordered by the rows' ID, so the property types come back in the order they were inserted.
    r.propertyTypeIds = idsOf(m_transaction,
                              QStringLiteral("select ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI "
                                             "where ID_RICHIESTA=:ID_RICHIESTA order by ID"),
                              requestId);
    Query towns(m_transaction,
                QStringLiteral("select RC.id_comune,C.nome from RICHIESTE_COMUNI RC join COMUNI C "
                               "on C.id_comune=RC.id_comune where ID_RICHIESTA=:ID_RICHIESTA "
                               "order by RC.ID"));
    towns.bindInt(kKey, requestId);
    towns.execute();
    while (towns.next())
        r.towns.append({towns.asText(1), towns.asInt(0)});
    return r;
}

int RequestStore::save(int requestId, const RequestRecord &record)
{
    // Every statement from here on is undone if anything throws before release().
    platform::db::SavepointScope savepoint(m_transaction, QStringLiteral("REQUEST_SAVE"));
    int savedId = requestId;
    if (requestId != 0) {
        Query update(m_transaction, kUpdate);
        bindRecord(update, requestId, record);
        update.execute();
        // No row updated means the request was deleted meanwhile; the throw leaves the savepoint
        // unreleased, so nothing of this save stays.
        if (update.rowsAffected() == 0)
            throw RequestGoneError();
        // The old list rows are deleted so insertLists can write the record's lists from scratch;
        // an empty list in the record leaves the table with no rows for the request.
        for (const char *table :
             {"RICHIESTE_TIP_ANNUNCI", "RICHIESTE_TIP_IMMOBILI", "RICHIESTE_COMUNI"}) {
            // The table names are this function's constants, never outside input.
            Query remove(m_transaction, QStringLiteral("delete from %1 where "
                                                       "ID_RICHIESTA=:ID_RICHIESTA")
                                            .arg(QLatin1String(table)));
            remove.bindInt(kKey, requestId);
            remove.execute();
        }
    } else {
        // A new request takes the next value of GEN_RICHIESTE_ID, read as a 64-bit value and
        // narrowed to int.
        savedId =
            static_cast<int>(platform::db::selectValue(
                                 m_transaction, QStringLiteral("select GEN_ID(GEN_RICHIESTE_ID,1) "
                                                               "ID_RICHIESTA from rdb$database"))
                                 .toLongLong());
        Query insert(m_transaction, kInsert);
        bindRecord(insert, savedId, record);
        insert.execute();
    }
    insertLists(savedId, record);
    // Reached only when every statement succeeded.
    savepoint.release();
    return savedId;
}

void RequestStore::insertLists(int requestId, const RequestRecord &record)
{
    insertEach(m_transaction,
               QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA,ID_TIP_ANNUNCIO) "
                              "values (:ID_RICHIESTA,:ID_TIP_ANNUNCIO)"),
               QStringLiteral("ID_TIP_ANNUNCIO"), requestId, record.listingTypeIds);
    insertEach(m_transaction,
               QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA,ID_TIP_IMMOBILE) "
                              "values (:ID_RICHIESTA,:ID_TIP_IMMOBILE)"),
               QStringLiteral("ID_TIP_IMMOBILE"), requestId, record.propertyTypeIds);
    // Towns are saved by ID only, through record.townIds(); the town names in the record are not
    // stored.
    insertEach(m_transaction,
               QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA,ID_COMUNE) values "
                              "(:ID_RICHIESTA,:ID_COMUNE)"),
               QStringLiteral("ID_COMUNE"), requestId, record.townIds());
}

QList<PropertyTypeTree::Row> RequestStore::propertyTypes()
{
    // One row per property type with its group; the ordering sorts the groups by plural
    // description and the types by description within each group, which is the order the tree is
    // built in.
    Query query(m_transaction,
                QStringLiteral("select MT.id_macro_tipologia,upper(MT.descrizione_plurale) "
                               "descrizione_plurale,TA.id_tipologia_immobile,TA.descrizione from "
                               "macro_tipologie MT join tipologie_immobili TA on "
                               "TA.id_macro_tipologia=MT.id_macro_tipologia order by "
                               "MT.descrizione_plurale,TA.descrizione"));
    query.execute();
    QList<PropertyTypeTree::Row> rows;
    while (query.next())
        rows.append({query.asInt(0), query.asText(1), query.asInt(2), query.asText(3)});
    return rows;
}

QStringList RequestStore::localities(const QList<int> &townIds)
{
    QStringList items;
    // No town gives an empty list, not even the blank item.
    if (townIds.isEmpty())
        return items;
    // Longer lists than the engine takes in one IN are split into several, joined by "or".
    QStringList lists;
    // Each chunk adds an "ID_COMUNE in (...)" clause with one placeholder per ID; the clauses are
    // joined with "or".
    platform::db::forEachIdChunk(townIds, [&lists](const QList<int> &chunk) {
        lists << QStringLiteral("ID_COMUNE in (%1)").arg(platform::db::placeholders(chunk.size()));
    });
    // Because "union" drops duplicate rows, each locality appears once, and the single-blank row
    // lets the editor offer no locality.
    Query query(m_transaction,
                QStringLiteral("select cast(' ' as varchar(255)) LOCALITA from RDB$DATABASE union "
                               "select LOCALITA from VIEW_LOCALITA\nwhere ") +
                    lists.join(QStringLiteral(" or ")));
    // The chunks' placeholders follow the IDs in their order, so position i is bound to
    // townIds[i].
    for (int i = 0; i < townIds.size(); ++i)
        query.bindInt(i, townIds[i]);
    query.execute();
    while (query.next())
        items << query.asText(0);
    return items;
}

QStringList RequestStore::sources()
{
    // Like localities: a single-blank row, then each distinct source already stored, with
    // duplicates removed by the union.
    Query query(m_transaction,
                QStringLiteral("select cast(' ' as varchar(50)) FONTE from RDB$DATABASE union "
                               "select distinct FONTE from RICHIESTE"));
    query.execute();
    QStringList items;
    while (query.next())
        items << query.asText(0);
    return items;
}

} // namespace desk::requests
