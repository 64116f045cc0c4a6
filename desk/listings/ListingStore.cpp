/*
 * Reads and writes listings and their lookup lists through one database transaction held by
 * reference for the store's life. load and save walk ListingColumns::all() and convert each value
 * by its column kind, so the column list and ListingColumns' SQL must name the same columns. save
 * derives the category and time stamps, updates or inserts inside a savepoint and then marks the
 * client as owner. The reference helpers draw on the engine's generators and on a check that
 * ignores case, and copyGallery copies photo and video rows to a duplicate.
 */
#include "desk/listings/ListingStore.h"

#include "desk/clients/ClientList.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/listings/ListingColumns.h"
#include "desk/listings/ListingRules.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QStringList>

namespace desk::listings {

namespace {

using platform::db::Query;
using K = ListingColumnKind;

// The key column and parameter name shared by load, save, the reference queries and the photo
// flag.
const QString kKey = QStringLiteral("ID_ANNUNCIO_IMMOBILE");

QVariant readColumn(const Query &query, const ListingColumn &column)
{
    // The index is looked up by name on each call, so loadSql must return every column of
    // ListingColumns::all() under its own name.
    const int index = query.columnIndex(column.name);
    switch (column.kind) {
    case K::Integer:
        return query.asInt(index);
    case K::Double:
    case K::Currency:
        return query.asDouble(index);
    case K::Text:
    case K::Memo:
        return query.asText(index);
    case K::Timestamp:
        return query.asTimestamp(index);
    }
    // Reached only for a kind outside the switch, giving a null QVariant.
    return {};
}

} // namespace

// The transaction is borrowed, not owned, so it must outlive the store.
ListingStore::ListingStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

std::optional<LoadedListing> ListingStore::load(int listingId)
{
    Query query(m_transaction, ListingColumns::loadSql());
    query.bindInt(kKey, listingId);
    query.execute();
    // No row for the ID gives nullopt rather than an empty listing.
    if (!query.next())
        return std::nullopt;
    LoadedListing listing;
    for (const ListingColumn &column : ListingColumns::all())
        listing.values.insert(column.name, readColumn(query, column));
    // Read from the same row besides the listing columns.
    listing.townName = query.asText(QStringLiteral("NOME"));
    listing.groupId = query.asInt(QStringLiteral("ID_MACRO_TIPOLOGIA"));
    return listing;
}

void ListingStore::bindValues(Query &query, const ListingValues &values, bool insert)
{
    for (const ListingColumn &column : ListingColumns::all()) {
        // Updates skip DATA_INSERIMENTO, so the insertion date set on insert is never rebound.
        if (!insert && column.name == u"DATA_INSERIMENTO")
            continue;
        // A column missing from values gives a null QVariant, which binds as 0, the empty text or
        // an invalid QDateTime, by kind.
        const QVariant value = values.value(column.name);
        switch (column.kind) {
        case K::Integer:
            query.bindInt(column.name, value.toInt());
            break;
        case K::Double:
            query.bindDouble(column.name, value.toDouble());
            break;
        case K::Currency:
            query.bindCurrency(column.name, value.toDouble());
            break;
        case K::Text:
            query.bindText(column.name, value.toString());
            break;
        case K::Memo:
            query.bindMemo(column.name, value.toString());
            break;
        case K::Timestamp:
            query.bindTimestamp(column.name, value.toDateTime());
            break;
        }
    }
}

QString ListingStore::typeCategory(int propertyTypeId)
{
    Query query(m_transaction, QStringLiteral("select CATEGORIA from TIPOLOGIE_IMMOBILI where "
                                              "ID_TIPOLOGIA_IMMOBILE=:ID_TIPOLOGIA_IMMOBILE"));
    query.bindInt(QStringLiteral("ID_TIPOLOGIA_IMMOBILE"), propertyTypeId);
    query.execute();
    // An unknown property type gives the empty text, which category turns into "residenziale".
    return query.next() ? query.asText(0) : QString();
}

int ListingStore::save(int listingId, ListingValues values)
{
    // Every write below runs inside this savepoint; ListingGoneError or a failing query leaves the
    // method with release() not reached.
    platform::db::SavepointScope savepoint(m_transaction, QStringLiteral("LISTING_SAVE"));
    const int listingType = values.value(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO")).toInt();
    // For type 3 the property type is not looked up, since category ignores it; type 1 with a
    // property type whose CATEGORIA is "C" stores "commerciale".
    values.insert(
        QStringLiteral("CATEGORIA_ANNUNCIO"),
        ListingRules::category(
            listingType,
            listingType == 3
                ? QString()
                : typeCategory(values.value(QStringLiteral("ID_TIPOLOGIA_IMMOBILE")).toInt())));
    const QDateTime now = QDateTime::currentDateTime();
    // The same instant stamps the update time and, for a new listing, the insertion time too.
    values.insert(QStringLiteral("DATA_AGGIORNAMENTO"), now);

    int savedId = listingId;
    if (listingId != 0) {
        values.insert(kKey, listingId);
        Query update(m_transaction, ListingColumns::updateSql());
        bindValues(update, values, false);
        update.execute();
        // No row changed means no listing with this ID exists any more; the throw skips the owner
        // update and the release.
        if (update.rowsAffected() == 0)
            throw ListingGoneError();
    } else {
        // An ID of 0 means a new listing: its ID is drawn from the generator first, because the
        // insert binds the key like any other column.
        savedId = static_cast<int>(
            platform::db::selectValue(m_transaction,
                                      QStringLiteral("select GEN_ID(GEN_ANNUNCI_IMMOBILI_ID,1) "
                                                     "ID_ANNUNCIO from rdb$database"))
                .toLongLong());
        values.insert(kKey, savedId);
        values.insert(QStringLiteral("DATA_INSERIMENTO"), now);
        Query insert(m_transaction, ListingColumns::insertSql());
        bindValues(insert, values, true);
        insert.execute();
    }
    // Every save, new or not, marks the listing's client as an owner; a missing ID_CLIENTE binds
    // 0.
    Query owner(m_transaction,
                QStringLiteral("UPDATE CLIENTI SET PROPRIETARIO='S' WHERE ID_CLIENTE=:ID_CLIENTE"));
    owner.bindInt(QStringLiteral("ID_CLIENTE"), values.value(QStringLiteral("ID_CLIENTE")).toInt());
    owner.execute();
    // Reached only after the listing write and the owner update have both run.
    savepoint.release();
    // The new ID after an insert, else the ID passed in.
    return savedId;
}

bool ListingStore::automaticReferences()
{
    // Automatic references are on only when OPZIONI row 0 holds exactly "S".
    return platform::db::selectValue(m_transaction,
                                     QStringLiteral("select GEN_RIFERIMENTO from OPZIONI where "
                                                    "ID=0"))
               .toString() == u"S";
}

QString ListingStore::nextReference()
{
    // Each call advances the generator by one.
    const qint64 value =
        platform::db::selectValue(m_transaction, QStringLiteral("select GEN_ID(GEN_RIFERIMENTO,1) "
                                                                "RIF from RDB$DATABASE"))
            .toLongLong();
    return ListingRules::automaticReference(value);
}

bool ListingStore::referenceTaken(const QString &reference, int listingId)
{
    Query query(m_transaction, QStringLiteral("select count(*) QUANTI from ANNUNCI_IMMOBILI where "
                                              "upper(RIFERIMENTO)=:RIFERIMENTO and "
                                              "ID_ANNUNCIO_IMMOBILE<>:ID_ANNUNCIO_IMMOBILE"));
    // The stored side is upper-cased by the engine; the typed side here, by the same rule
    // as the reference edit.
    query.bindText(QStringLiteral("RIFERIMENTO"), common::upperCaseText(reference));
    // The listing's own row is left out, so saving a listing again with its own reference is no
    // clash; passing 0, as duplicateReference does, checks every listing whose ID is not 0.
    query.bindInt(kKey, listingId);
    query.execute();
    return query.next() && query.asBigInt(0) > 0;
}

QString ListingStore::reference(int listingId)
{
    Query query(m_transaction, QStringLiteral("select RIFERIMENTO from ANNUNCI_IMMOBILI AI where "
                                              "AI.ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
    query.bindInt(kKey, listingId);
    query.execute();
    // An unknown ID gives the empty text, so the duplicate's reference becomes "_1", "_2" ...
    return query.next() ? query.asText(0) : QString();
}

QString ListingStore::duplicateReference(int sourceListingId)
{
    // Candidates are checked against the other listings, ignoring case: for source "A12" with
    // "A12_1" taken, the result is "A12_2".
    return ListingRules::duplicateReference(
        reference(sourceListingId),
        [this](const QString &candidate) { return referenceTaken(candidate, 0); });
}

int ListingStore::copyGallery(int sourceListingId, int targetListingId)
{
    const QString source = QString::number(sourceListingId);
    const QString target = QString::number(targetListingId);
    // Both IDs are integers formatted here, never typed text.
    Query photos(m_transaction,
                 QStringLiteral("insert into PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE,PATH_IMAGE,"
                                "DIDASCALIA,PESO_KB,HEIGHT_PX,WIDTH_PX,INVIATA,PLANIMETRIA,"
                                "PRINCIPALE) select %1,PATH_IMAGE,DIDASCALIA,PESO_KB,HEIGHT_PX,"
                                "WIDTH_PX,INVIATA,PLANIMETRIA,PRINCIPALE from PHOTOGALLERY "
                                "where ID_ANNUNCIO_IMMOBILE=%2")
                     .arg(target, source));
    // Copies every photo row of the source under the target's ID in one statement; the number
    // copied decides the flag below and is the result.
    photos.execute();
    const int copied = photos.rowsAffected();
    Query videos(m_transaction,
                 QStringLiteral("insert into VIDEOGALLERY (ID_ANNUNCIO_IMMOBILE,TITOLO,PATH_IMAGE,"
                                "LINK_VIDEO,CODICE_EMBEDDED,INVIATA) select %1,TITOLO,PATH_IMAGE,"
                                "LINK_VIDEO,CODICE_EMBEDDED,INVIATA from VIDEOGALLERY where "
                                "ID_ANNUNCIO_IMMOBILE=%2")
                     .arg(target, source));
    // Videos are copied too but count neither toward the result nor toward the flag.
    videos.execute();
    // FOTOSN becomes 'S' only when photos arrived; a source without photos leaves the target's
    // flag as it was.
    if (copied > 0) {
        Query flag(m_transaction, QStringLiteral("update ANNUNCI_IMMOBILI set FOTOSN='S' where "
                                                 "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
        flag.bindInt(kKey, targetListingId);
        flag.execute();
    }
    return copied;
}

bool ListingStore::hasPhotos(int listingId)
{
    // ID 0 is answered false without a query.
    if (listingId == 0)
        return false;
    return platform::db::selectValue(m_transaction,
                                     QStringLiteral("select count(*) from PHOTOGALLERY where "
                                                    "ID_ANNUNCIO_IMMOBILE=?"),
                                     {listingId})
               .toLongLong() > 0;
}

QList<ListingChoice> ListingStore::clients()
{
    QList<ListingChoice> items;
    for (const clients::ClientList::Item &item : clients::ClientList::load(m_transaction))
        items.append({item.clientId, item.text});
    return items;
}

QList<ListingChoice> ListingStore::groups()
{
    // Group names come upper-cased, sorted by the stored plural description.
    Query query(m_transaction,
                QStringLiteral("select MT.id_macro_tipologia,upper(MT.descrizione_plurale) "
                               "descrizione_plurale from macro_tipologie MT order by "
                               "MT.descrizione_plurale"));
    query.execute();
    QList<ListingChoice> items;
    while (query.next())
        items.append({query.asInt(0), query.asText(1)});
    return items;
}

QList<ListingChoice> ListingStore::propertyTypes(int groupId)
{
    Query query(
        m_transaction,
        QStringLiteral("select TA.id_tipologia_immobile,TA.descrizione from "
                       "tipologie_immobili TA where "
                       "TA.id_macro_tipologia=:id_macro_tipologia order by TA.descrizione"));
    // Only the types of the given group, sorted by description.
    query.bindInt(QStringLiteral("id_macro_tipologia"), groupId);
    query.execute();
    QList<ListingChoice> items;
    while (query.next())
        items.append({query.asInt(0), query.asText(1)});
    return items;
}

QStringList ListingStore::localities(int townId)
{
    QStringList items;
    // A town ID of 0 or less gives an empty list without a query.
    if (townId <= 0)
        return items;
    // The union adds a row holding a single blank to the town's localities, giving the list an
    // empty choice; union also drops duplicate localities.
    Query query(m_transaction,
                QStringLiteral("select cast(' ' as varchar(255)) LOCALITA from RDB$DATABASE union "
                               "select LOCALITA from VIEW_LOCALITA\nwhere ID_COMUNE=:ID_COMUNE"));
    query.bindInt(QStringLiteral("ID_COMUNE"), townId);
    query.execute();
    while (query.next())
        items << query.asText(0);
    return items;
}

} // namespace desk::listings
