/*
 * Writes the rows that matching tests need through the caller's transaction: clients, listings,
 * requests with their town and type lists, and sent-message records. The constructor prepares one
 * statement per kind of listing, request, link and message row. listing, request and send rebind
 * those statements by position and execute them, so each value list must follow its statement's
 * column order. Keys come from database generators, except for towns, which take the next ID above
 * the highest in COMUNI. A call that passes client 0 uses one client, created on first need and
 * kept for the object's life; nothing here commits.
 */
#include "tests/desk/data/MatchRecords.h"

using platform::db::executeStatement;
using platform::db::generatorValue;
using platform::db::Query;
using platform::db::selectValue;

namespace tests {

namespace {

// An empty optional becomes an invalid QVariant, which binds as SQL null. A present value is
// wrapped as it is, so an optional holding an empty string stays an empty, non-null text.
template <class T> QVariant orNull(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// Every prepared statement is tied to m_t, a reference, so the transaction must outlive this
// object and every row lands in it uncommitted.
MatchRecords::MatchRecords(platform::db::Transaction &transaction) : m_t(transaction)
{
    // PRIORITA is the literal 3, so the statement takes 23 parameters, not 24; listing() binds
    // exactly 23 values in this column order.
    m_listing = std::make_unique<Query>(
        m_t, QStringLiteral(
                 "insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, ID_COMUNE, "
                 "ID_TIPOLOGIA_IMMOBILE, ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, PREZZO, MQ, "
                 "NR_LOCALI, NR_SERVIZI, NR_CAMERE, LOCALITA, BOX_AUTO, BALCONE, TERRAZZO, "
                 "CANTINA, GIARDINO, CONDIZIONI, ASCENSORE, CONDIZIONATORE, ELIMINATO, "
                 "PRIORITA, DATA_INSERIMENTO, DATA_AGGIORNAMENTO) values (?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, ?, ?)"));
    // Twenty-two parameters, matched one for one by the value list in request().
    m_request = std::make_unique<Query>(
        m_t,
        QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, PREZZO_MIN, PREZZO_MAX, "
                       "MQ_MIN, MQ_MAX, NR_LOCALI_MIN, NR_LOCALI_MAX, NR_SERVIZI_MIN, "
                       "NR_SERVIZI_MAX, NR_CAMERE_MIN, NR_CAMERE_MAX, LOCALITA, BOX_AUTO, BALCONE, "
                       "TERRAZZO, CANTINA, GIARDINO, SPAZIO_APERTO, CONDIZIONI, ASCENSORE, "
                       "CONDIZIONATORE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?)"));
    // The three link statements take the request ID and one linked ID each; request() runs them
    // once per list entry.
    m_town = std::make_unique<Query>(
        m_t, QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) "
                            "values (?, ?)"));
    m_listingType = std::make_unique<Query>(
        m_t, QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                            "ID_TIP_ANNUNCIO) values (?, ?)"));
    m_propertyType = std::make_unique<Query>(
        m_t, QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA, "
                            "ID_TIP_IMMOBILE) values (?, ?)"));
    // Only the listing, the request and the time are parameters; the type, recipient and subject
    // are fixed literals, the same for every row.
    m_send = std::make_unique<Query>(
        m_t, QStringLiteral("insert into RICHIESTE_EMAIL (ID_ANNUNCIO_IMMOBILE, ID_RICHIESTA, "
                            "DATA_ORA, TIPO, EMAIL, OGGETTO) values (?, ?, ?, 'E', "
                            "'cliente@example.org', 'Annuncio')"));
}

MatchRecords::~MatchRecords() = default;

int MatchRecords::client(const QString &descr, const QString &email, const QString &phone1,
                         const QString &phone2, const QString &phone3, int smsPhone)
{
    // The key is taken from the generator before the insert so it can be returned and used as a
    // foreign key by later rows.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_CLIENTI_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, EMAIL, TELEFONO1, "
                                    "TELEFONO2, TELEFONO3, TEL_X_SMS) values (?, ?, ?, ?, ?, "
                                    "?, ?)"),
                     {id, descr, email, phone1, phone2, phone3, smsPhone});
    return id;
}

int MatchRecords::sharedClient()
{
    // Zero marks "not created yet", so the first listing or request without a client creates this
    // one and every later one reuses it.
    if (m_client == 0)
        m_client = client(QStringLiteral("Cliente delle prove"));
    return m_client;
}

int MatchRecords::listing(const desk::data::ListingCriteria &l, int clientId)
{
    // The ID in the criteria is never read; the generator decides the key.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
    // Order matters: index i here binds placeholder i. The reference is built from the new key, so
    // key 42 gives "RIF-42". Both timestamps are fixed, the same for every listing.
    const QVariantList values = {id,
                                 clientId ? clientId : sharedClient(),
                                 l.townId,
                                 l.propertyTypeId,
                                 l.listingTypeId,
                                 QStringLiteral("RIF-%1").arg(id),
                                 orNull(l.price),
                                 orNull(l.area),
                                 orNull(l.rooms),
                                 orNull(l.bathrooms),
                                 orNull(l.bedrooms),
                                 orNull(l.locality),
                                 orNull(l.garage),
                                 orNull(l.balcony),
                                 orNull(l.terrace),
                                 orNull(l.cellar),
                                 orNull(l.garden),
                                 orNull(l.condition),
                                 orNull(l.lift),
                                 orNull(l.airConditioning),
                                 orNull(l.inactive),
                                 QDateTime(QDate(2024, 3, 1), QTime(9, 30)),
                                 QDateTime(QDate(2024, 3, 2), QTime(10, 0))};
    // Binding by index rebinds all 23 parameters on each call, so no value from a previous listing
    // carries over.
    for (int i = 0; i < values.size(); ++i)
        m_listing->bind(i, values[i]);
    m_listing->execute();
    return id;
}

int MatchRecords::request(const desk::data::RequestCriteria &r, int clientId)
{
    // As in listing(), the criteria's own ID is ignored and the generator's key is used.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_RICHIESTE_ID")));
    const QVariantList values = {id,
                                 clientId ? clientId : sharedClient(),
                                 orNull(r.priceMin),
                                 orNull(r.priceMax),
                                 orNull(r.areaMin),
                                 orNull(r.areaMax),
                                 orNull(r.roomsMin),
                                 orNull(r.roomsMax),
                                 orNull(r.bathroomsMin),
                                 orNull(r.bathroomsMax),
                                 orNull(r.bedroomsMin),
                                 orNull(r.bedroomsMax),
                                 orNull(r.locality),
                                 orNull(r.garage),
                                 orNull(r.balcony),
                                 orNull(r.terrace),
                                 orNull(r.cellar),
                                 orNull(r.garden),
                                 orNull(r.openSpace),
                                 orNull(r.condition),
                                 orNull(r.lift),
                                 orNull(r.airConditioning)};
    // All 22 parameters are rebound before the single execute, which writes the RICHIESTE row
    // before any link row refers to it.
    for (int i = 0; i < values.size(); ++i)
        m_request->bind(i, values[i]);
    m_request->execute();
    // Writes one link row per entry, in the list's order; an empty list writes none. Capturing id
    // ties every row to this request.
    const auto addAll = [id](Query &q, const QList<int> &ids) {
        for (int v : ids) {
            q.bindInt(0, id);
            q.bindInt(1, v);
            q.execute();
        }
    };
    // Runs after the RICHIESTE insert above, so the link rows reference an existing request.
    addAll(*m_town, r.townIds);
    addAll(*m_listingType, r.listingTypeIds);
    addAll(*m_propertyType, r.propertyTypeIds);
    return id;
}

void MatchRecords::send(int listingId, int requestId, const QDateTime &when)
{
    // The three parameters are rebound on every call, so the statement can be reused for any
    // number of messages.
    m_send->bind(0, listingId);
    m_send->bind(1, requestId);
    m_send->bind(2, when);
    m_send->execute();
}

QList<int> MatchRecords::towns(int count)
{
    QList<int> ids;
    // Ordered by ID, so the result is the lowest IDs of the reference data.
    Query q(m_t, QStringLiteral("select ID_COMUNE from COMUNI order by ID_COMUNE"));
    q.execute();
    // Stops reading after count rows; a count of zero or less gives an empty list, and fewer towns
    // than count give a shorter list.
    while (ids.size() < count && q.next())
        ids.append(q.asInt(0));
    // The cursor is closed before returning, as the loop may stop before the last row.
    q.close();
    return ids;
}

} // namespace tests

namespace tests {

int MatchRecords::town(const QString &name)
{
    // The new ID is one above the highest present, so if the highest is 8000 the town gets 8001,
    // above all reference towns.
    const int id =
        selectValue(m_t, QStringLiteral("select max(ID_COMUNE) + 1 from COMUNI")).toInt();
    // The insert copies ID_PROVINCIA from the lowest-numbered town through the select; if COMUNI
    // holds no row the select yields nothing and no town is written.
    executeStatement(m_t,
                     QStringLiteral("insert into COMUNI (ID_COMUNE, ID_PROVINCIA, NOME) "
                                    "select ?, ID_PROVINCIA, ? from COMUNI where ID_COMUNE=?"),
                     {id, name, towns(1).value(0)});
    return id;
}

} // namespace tests
