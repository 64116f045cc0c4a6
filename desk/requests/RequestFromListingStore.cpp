/*
 * Inserts a client and a request derived from a listing, each through Query on the caller's
 * transaction. Every ID is drawn from a generator before its insert, so insertClient can return
 * the client ID that insertRequest needs. insertRequest likewise knows the request ID its three
 * link rows carry. The request's columns come from RequestFromListing::values, and the link rows
 * from the listing's own IDs.
 */
#include "desk/requests/RequestFromListingStore.h"

#include "desk/requests/ListingForRequest.h"
#include "platform/db/Query.h"

namespace desk::requests {

namespace {

using platform::db::Query;

// A null or empty string is stored as NULL rather than as empty text; only BOX_AUTO goes through
// here, and the other text columns keep "" as "".
void bindOptionalText(Query &q, const QString &name, const QString &value)
{
    if (value.isEmpty())
        q.bindNull(name);
    else
        q.bindText(name, value);
}

// Writes one link row: the request ID plus one value under `column`, which must be the name of the
// second placeholder in `sql`.
void insertChild(platform::db::Transaction &transaction, const QString &sql, const QString &column,
                 int requestId, int value)
{
    Query q(transaction, sql);
    q.bindInt(QStringLiteral("ID_RICHIESTA"), requestId);
    q.bindInt(column, value);
    q.execute();
}

} // namespace

int RequestFromListingStore::insertClient(platform::db::Transaction &transaction,
                                          const QString &name, const QString &phone,
                                          const QString &email)
{
    // Drawn from GEN_CLIENTI_ID on the same transaction and bound explicitly, so the caller gets
    // the ID back without a second query.
    const int id = int(platform::db::generatorValue(transaction, QStringLiteral("GEN_CLIENTI_ID")));
    Query q(
        transaction,
        QStringLiteral(
            "insert into CLIENTI (ID_CLIENTE,DESCR,TELEFONO1,EMAIL,PROPRIETARIO,"
            "TEL_X_SMS) values (:ID_CLIENTE,:DESCR,:TELEFONO1,:EMAIL,:PROPRIETARIO,:TEL_X_SMS)"));
    q.bindInt(QStringLiteral("ID_CLIENTE"), id);
    q.bindText(QStringLiteral("DESCR"), name);
    q.bindText(QStringLiteral("TELEFONO1"), phone);
    q.bindText(QStringLiteral("EMAIL"), email);
    q.bindText(QStringLiteral("PROPRIETARIO"), QStringLiteral("N"));
    q.bindInt(QStringLiteral("TEL_X_SMS"), 0);
    q.execute();
    return id;
}

int RequestFromListingStore::insertRequest(platform::db::Transaction &transaction, int clientId,
                                           const ListingForRequest &listing)
{
    // Derived once from the listing; every bound column below reads this copy, while the three
    // link rows read the listing directly.
    const RequestFromListingValues v = RequestFromListing::values(listing);
    const int id =
        int(platform::db::generatorValue(transaction, QStringLiteral("GEN_RICHIESTE_ID")));
    Query q(transaction,
            QStringLiteral(
                "insert into RICHIESTE (ID_RICHIESTA,ID_CLIENTE,PREZZO_MIN,PREZZO_MAX,MQ_MIN,"
                "MQ_MAX,NR_LOCALI_MIN,NR_LOCALI_MAX,NR_SERVIZI_MIN,NR_SERVIZI_MAX,NR_CAMERE_MIN,"
                "NR_CAMERE_MAX,BOX_AUTO,BALCONE,TERRAZZO,CANTINA,GIARDINO,SPAZIO_APERTO,"
                "CONDIZIONI,ASCENSORE,CONDIZIONATORE,FONTE,LOCALITA,NOTE) values (:ID_RICHIESTA,"
                ":ID_CLIENTE,:PREZZO_MIN,:PREZZO_MAX,:MQ_MIN,:MQ_MAX,:NR_LOCALI_MIN,"
                ":NR_LOCALI_MAX,:NR_SERVIZI_MIN,:NR_SERVIZI_MAX,:NR_CAMERE_MIN,:NR_CAMERE_MAX,"
                ":BOX_AUTO,:BALCONE,:TERRAZZO,:CANTINA,:GIARDINO,:SPAZIO_APERTO,:CONDIZIONI,"
                ":ASCENSORE,:CONDIZIONATORE,:FONTE,:LOCALITA,:NOTE)"));
    q.bindInt(QStringLiteral("ID_RICHIESTA"), id);
    q.bindInt(QStringLiteral("ID_CLIENTE"), clientId);
    q.bindDouble(QStringLiteral("PREZZO_MIN"), v.priceMin);
    q.bindDouble(QStringLiteral("PREZZO_MAX"), v.priceMax);
    q.bindDouble(QStringLiteral("MQ_MIN"), v.areaMin);
    q.bindDouble(QStringLiteral("MQ_MAX"), v.areaMax);
    q.bindInt(QStringLiteral("NR_LOCALI_MIN"), v.roomsMin);
    q.bindInt(QStringLiteral("NR_LOCALI_MAX"), v.roomsMax);
    q.bindInt(QStringLiteral("NR_SERVIZI_MIN"), v.bathroomsMin);
    q.bindInt(QStringLiteral("NR_SERVIZI_MAX"), v.bathroomsMax);
    q.bindInt(QStringLiteral("NR_CAMERE_MIN"), v.bedroomsMin);
    q.bindInt(QStringLiteral("NR_CAMERE_MAX"), v.bedroomsMax);
    // Only the garage may be NULL; the seven wishes, condition, source and locality are bound as
    // text even when empty.
    bindOptionalText(q, QStringLiteral("BOX_AUTO"), v.garage);
    q.bindText(QStringLiteral("BALCONE"), v.balcony);
    q.bindText(QStringLiteral("TERRAZZO"), v.terrace);
    q.bindText(QStringLiteral("CANTINA"), v.cellar);
    q.bindText(QStringLiteral("GIARDINO"), v.garden);
    q.bindText(QStringLiteral("SPAZIO_APERTO"), v.openSpace);
    q.bindText(QStringLiteral("CONDIZIONI"), v.condition);
    q.bindText(QStringLiteral("ASCENSORE"), v.lift);
    q.bindText(QStringLiteral("CONDIZIONATORE"), v.airConditioning);
    q.bindText(QStringLiteral("FONTE"), v.source);
    q.bindText(QStringLiteral("LOCALITA"), v.locality);
    q.bindMemo(QStringLiteral("NOTE"), v.note);
    q.execute();

    // Exactly one row goes into each list: the listing's town, listing type and property type.
    // They run after the request row, whose ID they carry.
    insertChild(transaction,
                QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA,ID_COMUNE) values "
                               "(:ID_RICHIESTA,:ID_COMUNE)"),
                QStringLiteral("ID_COMUNE"), id, listing.townId);
    insertChild(transaction,
                QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA,ID_TIP_ANNUNCIO) "
                               "values (:ID_RICHIESTA,:ID_TIP_ANNUNCIO)"),
                QStringLiteral("ID_TIP_ANNUNCIO"), id, listing.listingTypeId);
    insertChild(transaction,
                QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA,"
                               "ID_TIP_IMMOBILE) values (:ID_RICHIESTA,:ID_TIP_IMMOBILE)"),
                QStringLiteral("ID_TIP_IMMOBILE"), id, listing.propertyTypeId);
    return id;
}

} // namespace desk::requests
