/*
 * Builds the texts of the agenda's listing and request boxes from the database. Each method opens
 * a read-only transaction, binds the record's ID into one query and wraps the query in RowTexts,
 * which moves to the first row once and answers empty values when there is none, so a missing
 * record still yields texts. listing() builds all three texts from that one row. request() commits
 * and leaves its transaction's scope first, then asks AppointmentStore for the request's property
 * types and towns and adds the last-change date to the description.
 */
#include "desk/agenda/AgendaLinkTexts.h"

#include "desk/agenda/AppointmentStore.h"
#include "desk/agenda/AppointmentText.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::agenda {

namespace {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

// The row's texts; empty ones when the record does not exist (no row).
class RowTexts {
public:
    // Moves to the first row once, in the initializer, so m_found tells whether the query returned
    // a row. The query must already be executed, and later reads go through the held reference.
    explicit RowTexts(Query &q) : m_query(q), m_found(q.next()) {}
    QString text(const QString &column) const
    {
        // Without a row every column reads as a null QString, which the text builders receive as
        // empty.
        return m_found ? m_query.asText(column) : QString();
    }
    QDateTime timestamp(const QString &column) const
    {
        // Without a row the timestamp is an invalid QDateTime.
        return m_found ? m_query.asTimestamp(column) : QDateTime();
    }
    // CLIENTE_ANNUNCIO with CA_TELEFONO1 ... CA_EMAIL, or the CR twin.
    QString client(const QString &name, const QString &prefix) const
    {
        // Column names are built from the prefix, e.g. "CA" reads CA_TELEFONO1, CA_TELEFONO2,
        // CA_TELEFONO3 and CA_EMAIL. These must match the aliases in the caller's select list.
        return AppointmentText::clientText(text(name), text(prefix + QStringLiteral("_TELEFONO1")),
                                           text(prefix + QStringLiteral("_TELEFONO2")),
                                           text(prefix + QStringLiteral("_TELEFONO3")),
                                           text(prefix + QStringLiteral("_EMAIL")));
    }

private:
    // Held by reference: the Query lives in the caller's scope, and the caller closes it after the
    // row is read.
    Query &m_query;
    bool m_found = false;
};

} // namespace

ListingLinkTexts AgendaLinkTexts::listing(platform::db::Database &database, int listingId)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    Query q(transaction,
            QStringLiteral(
                "select AI.riferimento,AI.LUOGO_X_APPUNTAMENTO,CA.descr CLIENTE_ANNUNCIO,"
                "CA.telefono1 CA_TELEFONO1,CA.telefono2 CA_TELEFONO2,CA.telefono3 CA_TELEFONO3,"
                "CA.email CA_EMAIL,TA.descrizione TIPOLOGIA_ANNUNCIO,TI.descrizione "
                "TIPOLOGIA_IMMOBILE,CO.nome COMUNE_ANNUNCIO from ANNUNCI_IMMOBILI AI left join "
                "CLIENTI CA on CA.id_cliente=AI.id_cliente left join TIPOLOGIE_ANNUNCI TA on "
                "TA.id_tipologia_annuncio=AI.id_tipologia_annuncio left join TIPOLOGIE_IMMOBILI "
                "TI on TI.id_tipologia_immobile=AI.id_tipologia_immobile left join COMUNI CO on "
                "CO.id_comune=AI.id_comune where AI.ID_ANNUNCIO_IMMOBILE=:ID"));
    // An ID with no matching row gives an empty RowTexts rather than an error.
    q.bindInt(QStringLiteral("ID"), listingId);
    q.execute();
    const RowTexts row(q);
    // Trimmed once here and used by both the hidden text and the description.
    const QString place = row.text(QStringLiteral("LUOGO_X_APPUNTAMENTO")).trimmed();
    // Kept untrimmed for the description; only the hidden text trims it.
    const QString reference = row.text(QStringLiteral("RIFERIMENTO"));
    ListingLinkTexts texts;
    texts.client = row.client(QStringLiteral("CLIENTE_ANNUNCIO"), QStringLiteral("CA"));
    // A listing without a meeting place gives its reference alone, with no blank before it.
    texts.hiddenText = AppointmentText::joinWithBlanks({place, reference.trimmed()});
    texts.description = AppointmentText::listingDescription(
        {place, reference, row.text(QStringLiteral("TIPOLOGIA_ANNUNCIO")),
         row.text(QStringLiteral("TIPOLOGIA_IMMOBILE"))},
        row.text(QStringLiteral("COMUNE_ANNUNCIO")));
    // Closed before the commit that ends the read-only transaction.
    q.close();
    transaction.commit();
    return texts;
}

RequestLinkTexts AgendaLinkTexts::request(platform::db::Database &database, int requestId)
{
    RequestLinkTexts texts;
    QDateTime changed;
    {
        // Scoped so this transaction is committed and destroyed before the AppointmentStore calls
        // below, which take the database rather than this transaction.
        Transaction transaction(database, TransactionMode::ReadOnly);
        Query q(transaction,
                QStringLiteral("select R.DATA_ULT_MODIFICA,CR.descr CLIENTE_RICHIESTA,"
                               "CR.telefono1 CR_TELEFONO1,CR.telefono2 CR_TELEFONO2,"
                               "CR.telefono3 CR_TELEFONO3,CR.email CR_EMAIL from RICHIESTE R "
                               "left join CLIENTI CR on CR.id_cliente=R.id_cliente where "
                               "R.ID_RICHIESTA=:ID"));
        q.bindInt(QStringLiteral("ID"), requestId);
        q.execute();
        const RowTexts row(q);
        texts.client = row.client(QStringLiteral("CLIENTE_RICHIESTA"), QStringLiteral("CR"));
        // Declared outside the block so the description can use it; invalid when the request does
        // not exist.
        changed = row.timestamp(QStringLiteral("DATA_ULT_MODIFICA"));
        q.close();
        transaction.commit();
    }
    texts.description = AppointmentText::requestDescription(
        AppointmentStore::requestPropertyTypes(database, requestId),
        AppointmentStore::requestTowns(database, requestId), AppointmentText::date(changed));
    return texts;
}

} // namespace desk::agenda
