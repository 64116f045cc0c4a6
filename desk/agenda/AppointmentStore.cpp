/*
 * Reads appointments for the lists, the prints and the reminders. A single joined select, kSelect,
 * feeds every row-returning query through readRow and readAll, with only the where clause changing
 * from call to call. Each public function opens a read-only transaction of its own, runs its query
 * or queries and commits before it returns, so no transaction outlives a call. The names helper
 * reads a request's property types and towns, and title builds list headings from single-record
 * lookups formatted by AppointmentText.
 */
#include "desk/agenda/AppointmentStore.h"

#include "desk/agenda/AppointmentText.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::agenda {

namespace {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

// Outer joins throughout: an appointment whose listing, owner, request, client, types or town
// is missing still prints. Every column of a joined table has an alias of its own.
const QString kSelect = QStringLiteral(
    "select AP.ID, AP.ID_ANNUNCIO_IMMOBILE, AP.ID_RICHIESTA, AP.INIZIO, AP.FINE, "
    "AP.DESCRIZIONE, AI.RIFERIMENTO, AI.INDIRIZZO, AI.LUOGO_X_APPUNTAMENTO, "
    "CA.DESCR CLIENTE_ANNUNCIO, CA.TELEFONO1 CA_TELEFONO1, CA.TELEFONO2 CA_TELEFONO2, "
    "CA.TELEFONO3 CA_TELEFONO3, CA.EMAIL CA_EMAIL, "
    "CR.DESCR CLIENTE_RICHIESTA, CR.TELEFONO1 CR_TELEFONO1, CR.TELEFONO2 CR_TELEFONO2, "
    "CR.TELEFONO3 CR_TELEFONO3, CR.EMAIL CR_EMAIL, "
    "TA.DESCRIZIONE TIPOLOGIA_ANNUNCIO, TI.DESCRIZIONE TIPOLOGIA_IMMOBILE, "
    "CO.NOME COMUNE_ANNUNCIO, R.DATA_ULT_MODIFICA "
    "from APPUNTAMENTI AP "
    "left join ANNUNCI_IMMOBILI AI on AI.ID_ANNUNCIO_IMMOBILE=AP.ID_ANNUNCIO_IMMOBILE "
    "left join CLIENTI CA on CA.ID_CLIENTE=AI.ID_CLIENTE "
    "left join RICHIESTE R on R.ID_RICHIESTA=AP.ID_RICHIESTA "
    "left join CLIENTI CR on CR.ID_CLIENTE=R.ID_CLIENTE "
    "left join TIPOLOGIE_ANNUNCI TA on TA.ID_TIPOLOGIA_ANNUNCIO=AI.ID_TIPOLOGIA_ANNUNCIO "
    "left join TIPOLOGIE_IMMOBILI TI on TI.ID_TIPOLOGIA_IMMOBILE=AI.ID_TIPOLOGIA_IMMOBILE "
    "left join COMUNI CO on CO.ID_COMUNE=AI.ID_COMUNE ");
// Only the list queries append it; find matches one id and sorts nothing.
const QString kOrder = QStringLiteral(" order by AP.INIZIO, AP.FINE");

// Reads by the aliases kSelect gives, so a column renamed there must be renamed here too; the two
// ids read here are what hasListing and hasRequest test.
AppointmentRow readRow(const Query &q)
{
    AppointmentRow row;
    row.id = q.asText(QStringLiteral("ID"));
    row.listingId = q.asInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
    row.requestId = q.asInt(QStringLiteral("ID_RICHIESTA"));
    row.start = q.asTimestamp(QStringLiteral("INIZIO"));
    row.end = q.asTimestamp(QStringLiteral("FINE"));
    row.description = q.asText(QStringLiteral("DESCRIZIONE"));
    row.reference = q.asText(QStringLiteral("RIFERIMENTO"));
    row.address = q.asText(QStringLiteral("INDIRIZZO"));
    row.meetingPlace = q.asText(QStringLiteral("LUOGO_X_APPUNTAMENTO"));
    row.listingClient = q.asText(QStringLiteral("CLIENTE_ANNUNCIO"));
    row.listingClientPhone1 = q.asText(QStringLiteral("CA_TELEFONO1"));
    row.listingClientPhone2 = q.asText(QStringLiteral("CA_TELEFONO2"));
    row.listingClientPhone3 = q.asText(QStringLiteral("CA_TELEFONO3"));
    row.listingClientEmail = q.asText(QStringLiteral("CA_EMAIL"));
    row.requestClient = q.asText(QStringLiteral("CLIENTE_RICHIESTA"));
    row.requestClientPhone1 = q.asText(QStringLiteral("CR_TELEFONO1"));
    row.requestClientPhone2 = q.asText(QStringLiteral("CR_TELEFONO2"));
    row.requestClientPhone3 = q.asText(QStringLiteral("CR_TELEFONO3"));
    row.requestClientEmail = q.asText(QStringLiteral("CR_EMAIL"));
    row.listingType = q.asText(QStringLiteral("TIPOLOGIA_ANNUNCIO"));
    row.propertyType = q.asText(QStringLiteral("TIPOLOGIA_IMMOBILE"));
    row.listingTown = q.asText(QStringLiteral("COMUNE_ANNUNCIO"));
    row.requestChanged = q.asTimestamp(QStringLiteral("DATA_ULT_MODIFICA"));
    return row;
}

// Takes a query whose parameters are already bound, collects every row and closes the cursor,
// leaving the commit to the caller.
QList<AppointmentRow> readAll(Query &query)
{
    QList<AppointmentRow> rows;
    query.execute();
    while (query.next())
        rows << readRow(query);
    query.close();
    return rows;
}

} // namespace

QList<AppointmentRow> AppointmentStore::startingBetween(platform::db::Database &database,
                                                        const QDateTime &from, const QDateTime &to)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    // between includes both ends, so an appointment that starts exactly at `to` is listed; its end
    // plays no part in the filter.
    Query query(transaction,
                kSelect + QStringLiteral("where AP.INIZIO between :INIZIO and :FINE") + kOrder);
    query.bindTimestamp(QStringLiteral("INIZIO"), from);
    query.bindTimestamp(QStringLiteral("FINE"), to);
    QList<AppointmentRow> rows = readAll(query);
    transaction.commit();
    return rows;
}

QList<AppointmentRow> AppointmentStore::of(platform::db::Database &database, AppointmentOwner owner,
                                           int id)
{
    QString filter;
    switch (owner) {
    case AppointmentOwner::Listing:
        filter = QStringLiteral("where AP.ID_ANNUNCIO_IMMOBILE=:ID");
        break;
    case AppointmentOwner::Client:
        // The same :ID is matched on both sides, through the listing's owner or through the
        // request's client. The where clause tests each appointment row once, so an appointment
        // whose listing and request both belong to the client still appears once.
        filter = QStringLiteral("where (AI.ID_CLIENTE=:ID or R.ID_CLIENTE=:ID)");
        break;
    case AppointmentOwner::Request:
        filter = QStringLiteral("where AP.ID_RICHIESTA=:ID");
        break;
    // Returns before any transaction is opened.
    case AppointmentOwner::None:
        return {};
    }
    Transaction transaction(database, TransactionMode::ReadOnly);
    Query query(transaction, kSelect + filter + kOrder);
    query.bindInt(QStringLiteral("ID"), id);
    QList<AppointmentRow> rows = readAll(query);
    transaction.commit();
    return rows;
}

std::optional<AppointmentRow> AppointmentStore::find(platform::db::Database &database,
                                                     const QString &id)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    Query query(transaction, kSelect + QStringLiteral("where AP.ID=:ID"));
    query.bindText(QStringLiteral("ID"), id);
    const QList<AppointmentRow> rows = readAll(query);
    transaction.commit();
    if (rows.isEmpty())
        return std::nullopt;
    // The first row read is the one returned.
    return rows.front();
}

QSet<int> AppointmentStore::appointmentDays(platform::db::Database &database, int year, int month)
{
    const QDate first(year, month, 1);
    Transaction transaction(database, TransactionMode::ReadOnly);
    // Up to the first day of the next month, excluded: an appointment ending in the last
    // second of the month counts.
    Query query(transaction,
                QStringLiteral("select extract(day from A.inizio) GIORNO,count(*) from "
                               "appuntamenti A where A.inizio>=:INIZIO and A.fine<:FINE "
                               "group by extract(day from A.inizio)"));
    query.bindTimestamp(QStringLiteral("INIZIO"), QDateTime(first, QTime(0, 0)));
    // For month 12, addMonths rolls over to 00:00 of January 1 of the next year, so the bounds
    // still cover the whole month.
    query.bindTimestamp(QStringLiteral("FINE"), QDateTime(first.addMonths(1), QTime(0, 0)));
    QSet<int> days;
    query.execute();
    // Only the day numbers of the groups are kept and the count is never read; a day with several
    // appointments gives one entry.
    while (query.next())
        days.insert(query.asInt(QStringLiteral("GIORNO")));
    query.close();
    transaction.commit();
    return days;
}

namespace {

// Runs one of the request lookups below: it binds requestId as :ID_RICHIESTA and collects the
// DESCR column of each row in the query's order.
QStringList names(platform::db::Database &database, const QString &sql, int requestId)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    Query query(transaction, sql);
    query.bindInt(QStringLiteral("ID_RICHIESTA"), requestId);
    QStringList result;
    query.execute();
    while (query.next())
        result << query.asText(QStringLiteral("DESCR"));
    query.close();
    transaction.commit();
    return result;
}

} // namespace

QStringList AppointmentStore::requestPropertyTypes(platform::db::Database &database, int requestId)
{
    // The join starts from RICHIESTE, so an id that matches no request gives an empty list, while
    // a request with no property types gives one row without a type.
    return names(database,
                 QStringLiteral("select TI.descrizione_plurale DESCR from RICHIESTE R left join "
                                "RICHIESTE_TIP_IMMOBILI RT on RT.id_richiesta=R.id_richiesta "
                                "left join TIPOLOGIE_IMMOBILI TI on "
                                "TI.id_tipologia_immobile=RT.id_tip_immobile where "
                                "R.id_richiesta=:ID_RICHIESTA order by RT.id"),
                 requestId);
}

QStringList AppointmentStore::requestTowns(platform::db::Database &database, int requestId)
{
    // Same shape as requestPropertyTypes, over RICHIESTE_COMUNI and COMUNI, ordered by the link
    // rows' ID.
    return names(database,
                 QStringLiteral("select C.nome DESCR from RICHIESTE R left join RICHIESTE_COMUNI "
                                "RC on RC.id_richiesta=R.id_richiesta left join COMUNI C on "
                                "C.id_comune=RC.id_comune where R.id_richiesta=:ID_RICHIESTA "
                                "order by RC.ID"),
                 requestId);
}

QString AppointmentStore::title(platform::db::Database &database, AppointmentOwner owner, int id)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    QString title;
    // Formats a client from the bare column names, which both client lookups below select under
    // the same names.
    const auto clientOf = [](const Query &q) {
        return AppointmentText::clientText(
            q.asText(QStringLiteral("DESCR")), q.asText(QStringLiteral("TELEFONO1")),
            q.asText(QStringLiteral("TELEFONO2")), q.asText(QStringLiteral("TELEFONO3")),
            q.asText(QStringLiteral("EMAIL")));
    };
    switch (owner) {
    case AppointmentOwner::Listing: {
        Query q(transaction, QStringLiteral("select RIFERIMENTO from ANNUNCI_IMMOBILI where "
                                            "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
        q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), id);
        q.execute();
        // A listing that is not found still gives the prefix, with nothing after it.
        title = QStringLiteral("Annuncio con riferimento ") +
                (q.next() ? q.asText(QStringLiteral("RIFERIMENTO")) : QString());
        break;
    }
    case AppointmentOwner::Client: {
        Query q(transaction, QStringLiteral("select DESCR, TELEFONO1, TELEFONO2, TELEFONO3, "
                                            "EMAIL from CLIENTI where ID_CLIENTE=:ID_CLIENTE"));
        q.bindInt(QStringLiteral("ID_CLIENTE"), id);
        q.execute();
        title = QStringLiteral("Cliente ") + (q.next() ? clientOf(q) : QString());
        break;
    }
    case AppointmentOwner::Request: {
        Query q(transaction,
                QStringLiteral("select C.DESCR, C.TELEFONO1, C.TELEFONO2, C.TELEFONO3, C.EMAIL, "
                               "R.DATA_ULT_MODIFICA from RICHIESTE R left join CLIENTI C on "
                               "C.ID_CLIENTE=R.ID_CLIENTE where R.ID_RICHIESTA=:ID_RICHIESTA"));
        q.bindInt(QStringLiteral("ID_RICHIESTA"), id);
        q.execute();
        // Read once and used for both halves, so a missing request leaves both the date and the
        // client blank; a request without a client still finds a row, with empty client columns,
        // through the left join.
        const bool found = q.next();
        title =
            QStringLiteral("Richiesta del ") +
            (found ? AppointmentText::dateTime(q.asTimestamp(QStringLiteral("DATA_ULT_MODIFICA")))
                   : QString()) +
            QStringLiteral(" dal Cliente ") + (found ? clientOf(q) : QString());
        break;
    }
    case AppointmentOwner::None:
        // The transaction is still opened and committed, and the title stays empty.
        break;
    }
    transaction.commit();
    return title;
}

} // namespace desk::agenda
