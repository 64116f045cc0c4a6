/*
 * Reads and writes CLIENTI rows on the transaction given at construction. load and forEachClient
 * turn full rows into records with readClient; insert and update bind the same named fields
 * through bindFields, each inside a SavepointScope released only after its statement succeeds.
 * Nothing here commits.
 */
#include "desk/clients/ClientStore.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::clients {

namespace {

using platform::db::Query;

// select * lets readClient find every column by name.
const QString kSelect = QStringLiteral("select * from CLIENTI where ID_CLIENTE=:ID_CLIENTE");

const QString kUpdate = QStringLiteral(
    "update CLIENTI set DESCR=:DESCR,TELEFONO1=:TELEFONO1,TELEFONO2=:TELEFONO2,"
    "TELEFONO3=:TELEFONO3,TEL_X_SMS=:TEL_X_SMS,FAX=:FAX,EMAIL=:EMAIL,SITO_WEB=:SITO_WEB,"
    "INDIRIZZO=:INDIRIZZO,CAP=:CAP,CITTA=:CITTA,PROV=:PROV,PARTITA_IVA=:PARTITA_IVA,"
    "CODICE_FISCALE=:CODICE_FISCALE,REFERENTE=:REFERENTE,PROPRIETARIO=:PROPRIETARIO,"
    "NOTE=:NOTE where ID_CLIENTE=:ID_CLIENTE");

const QString kInsert = QStringLiteral(
    "insert into CLIENTI (ID_CLIENTE,DESCR,TELEFONO1,TELEFONO2,TELEFONO3,TEL_X_SMS,FAX,EMAIL,"
    "SITO_WEB,INDIRIZZO,CAP,CITTA,PROV,PARTITA_IVA,CODICE_FISCALE,REFERENTE,PROPRIETARIO,NOTE)"
    " values (:ID_CLIENTE,:DESCR,:TELEFONO1,:TELEFONO2,:TELEFONO3,:TEL_X_SMS,:FAX,:EMAIL,"
    ":SITO_WEB,:INDIRIZZO,:CAP,:CITTA,:PROV,:PARTITA_IVA,:CODICE_FISCALE,:REFERENTE,"
    ":PROPRIETARIO,:NOTE)");

// GEN_ID steps the generator by 1 and returns the new value; rdb$database has one row, so exactly
// one ID comes back.
const QString kNewId =
    QStringLiteral("select GEN_ID(GEN_CLIENTI_ID,1) ID_CLIENTE from rdb$database");

// Binds every parameter but ID_CLIENTE, which each caller binds itself; the owner flag is stored
// as "S" or "N", the note as a memo.
void bindFields(Query &query, const ClientRecord &c)
{
    query.bindText(QStringLiteral("DESCR"), c.descr);
    query.bindText(QStringLiteral("TELEFONO1"), c.telefono1);
    query.bindText(QStringLiteral("TELEFONO2"), c.telefono2);
    query.bindText(QStringLiteral("TELEFONO3"), c.telefono3);
    query.bindInt(QStringLiteral("TEL_X_SMS"), c.telXSms);
    query.bindText(QStringLiteral("FAX"), c.fax);
    query.bindText(QStringLiteral("EMAIL"), c.email);
    query.bindText(QStringLiteral("SITO_WEB"), c.sitoWeb);
    query.bindText(QStringLiteral("INDIRIZZO"), c.indirizzo);
    query.bindText(QStringLiteral("CAP"), c.cap);
    query.bindText(QStringLiteral("CITTA"), c.citta);
    query.bindText(QStringLiteral("PROV"), c.prov);
    query.bindText(QStringLiteral("PARTITA_IVA"), c.partitaIva);
    query.bindText(QStringLiteral("CODICE_FISCALE"), c.codiceFiscale);
    query.bindText(QStringLiteral("REFERENTE"), c.referente);
    query.bindText(QStringLiteral("PROPRIETARIO"),
                   c.proprietario ? QStringLiteral("S") : QStringLiteral("N"));
    query.bindMemo(QStringLiteral("NOTE"), c.note);
}

ClientRecord readClient(const Query &query)
{
    ClientRecord c;
    c.descr = query.asText(QStringLiteral("DESCR"));
    c.telefono1 = query.asText(QStringLiteral("TELEFONO1"));
    c.telefono2 = query.asText(QStringLiteral("TELEFONO2"));
    c.telefono3 = query.asText(QStringLiteral("TELEFONO3"));
    c.telXSms = query.asInt(QStringLiteral("TEL_X_SMS"));
    c.fax = query.asText(QStringLiteral("FAX"));
    c.email = query.asText(QStringLiteral("EMAIL"));
    c.sitoWeb = query.asText(QStringLiteral("SITO_WEB"));
    c.indirizzo = query.asText(QStringLiteral("INDIRIZZO"));
    c.cap = query.asText(QStringLiteral("CAP"));
    c.citta = query.asText(QStringLiteral("CITTA"));
    c.prov = query.asText(QStringLiteral("PROV"));
    c.partitaIva = query.asText(QStringLiteral("PARTITA_IVA"));
    c.codiceFiscale = query.asText(QStringLiteral("CODICE_FISCALE"));
    c.referente = query.asText(QStringLiteral("REFERENTE"));
    c.note = query.asText(QStringLiteral("NOTE"));
    // Only 'S' is an owner: a null or any other text reads as not.
    c.proprietario = query.asText(QStringLiteral("PROPRIETARIO")) == QLatin1String("S");
    return c;
}

} // namespace

std::optional<ClientRecord> ClientStore::load(int clientId)
{
    // Only the first row read is used.
    Query query(m_transaction, kSelect);
    query.bindInt(QStringLiteral("ID_CLIENTE"), clientId);
    query.execute();
    if (!query.next())
        return std::nullopt;
    return readClient(query);
}

void ClientStore::forEachClient(
    const std::function<void(int clientId, const ClientRecord &)> &visit)
{
    Query query(m_transaction, QStringLiteral("select * from CLIENTI order by DESCR,EMAIL"));
    query.execute();
    // visit runs as each row is read, while the query is still open on the transaction.
    while (query.next())
        visit(query.asInt(QStringLiteral("ID_CLIENTE")), readClient(query));
}

int ClientStore::insert(const ClientRecord &client)
{
    // release() comes only after the statements ran, so an exception leaves the scope with the
    // savepoint unreleased.
    platform::db::SavepointScope savepoint(m_transaction);
    Query newId(m_transaction, kNewId);
    newId.execute();
    newId.next();
    // The ID is read from the generator's single row.
    const int id = newId.asInt(0);
    // Closed before the insert statement is made on the same transaction.
    newId.close();

    Query insert(m_transaction, kInsert);
    insert.bindInt(QStringLiteral("ID_CLIENTE"), id);
    bindFields(insert, client);
    insert.execute();
    // Keeps the insert in the transaction; committing it is still the caller's job.
    savepoint.release();
    return id;
}

bool ClientStore::update(int clientId, const ClientRecord &client)
{
    platform::db::SavepointScope savepoint(m_transaction);
    Query update(m_transaction, kUpdate);
    update.bindInt(QStringLiteral("ID_CLIENTE"), clientId);
    bindFields(update, client);
    update.execute();
    // No row had that ID: the savepoint is left unreleased and false is returned.
    if (update.rowsAffected() == 0)
        return false;
    savepoint.release();
    return true;
}

} // namespace desk::clients
