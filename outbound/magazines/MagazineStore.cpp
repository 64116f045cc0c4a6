/*
 * Maps RIVISTE rows to MagazineRecord and back, and runs each statement on the transaction it was
 * given. readRecord and bindEditable keep the column names in one place for reads, inserts and
 * updates. DATA_ULT_INVIO is read there but bound only by setLastSending, so saving an edited
 * magazine never moves its sending date. The writes report a missing row through rowsAffected
 * instead of throwing.
 */
#include "outbound/magazines/MagazineStore.h"

#include "platform/db/Query.h"

namespace outbound::magazines {

namespace {

using platform::db::Query;

// Reads the current row by column name, which is why list() and load() can use select * regardless
// of the column order.
MagazineRecord readRecord(const Query &q)
{
    MagazineRecord m;
    m.id = q.asInt("ID");
    m.description = q.asText("DESCRIZIONE");
    m.email = q.asText("EMAIL");
    m.phone = q.asText("TELEFONO");
    m.fax = q.asText("FAX");
    m.contact = q.asText("REFERENTE");
    m.maxListings = q.asInt("N_ANNUNCI");
    m.interval = q.asInt("PERIODICITA");
    m.lastSending = q.asTimestamp("DATA_ULT_INVIO");
    m.note = q.asText("NOTE");
    return m;
}

// Binds the eight columns of editorColumns() but not ID. The caller binds ID: insert uses a new
// generator value and update uses the existing one.
void bindEditable(Query &q, const MagazineRecord &m)
{
    q.bindText(QStringLiteral("DESCRIZIONE"), m.description);
    q.bindText(QStringLiteral("EMAIL"), m.email);
    q.bindText(QStringLiteral("TELEFONO"), m.phone);
    q.bindText(QStringLiteral("FAX"), m.fax);
    q.bindText(QStringLiteral("REFERENTE"), m.contact);
    q.bindInt(QStringLiteral("N_ANNUNCI"), m.maxListings);
    q.bindInt(QStringLiteral("PERIODICITA"), m.interval);
    q.bindMemo(QStringLiteral("NOTE"), m.note);
}

} // namespace

MagazineStore::MagazineStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

QList<MagazineRecord> MagazineStore::list(const QString &orderBy)
{
    // orderBy is appended as raw SQL, so it must be a clause built by MagazineSort from its fixed
    // column list.
    Query q(m_transaction, QStringLiteral("select * from RIVISTE\n") + orderBy);
    q.execute();
    QList<MagazineRecord> rows;
    while (q.next())
        rows << readRecord(q);
    return rows;
}

std::optional<MagazineRecord> MagazineStore::load(int magazineId)
{
    Query q(m_transaction, QStringLiteral("select * from RIVISTE where ID=:ID"));
    q.bindInt(QStringLiteral("ID"), magazineId);
    q.execute();
    // No row means the magazine was deleted; this is reported as nullopt, not as an error.
    if (!q.next())
        return std::nullopt;
    return readRecord(q);
}

int MagazineStore::insert(const MagazineRecord &values)
{
    // The ID is taken from the generator before the insert, so the caller gets it back without a
    // second query.
    const int id =
        int(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_RIVISTE_ID")));
    // DATA_ULT_INVIO is not in the column list, so nothing here gives a new magazine a sending
    // date.
    Query q(m_transaction,
            QStringLiteral("insert into RIVISTE (ID,DESCRIZIONE,EMAIL,TELEFONO,FAX,REFERENTE,"
                           "N_ANNUNCI,PERIODICITA,NOTE) values (:ID,:DESCRIZIONE,:EMAIL,"
                           ":TELEFONO,:FAX,:REFERENTE,:N_ANNUNCI,:PERIODICITA,:NOTE)"));
    q.bindInt(QStringLiteral("ID"), id);
    bindEditable(q, values);
    q.execute();
    return id;
}

bool MagazineStore::update(int magazineId, const MagazineRecord &edited)
{
    Query q(m_transaction,
            QStringLiteral("update RIVISTE set DESCRIZIONE=:DESCRIZIONE,EMAIL=:EMAIL,"
                           "TELEFONO=:TELEFONO,FAX=:FAX,REFERENTE=:REFERENTE,N_ANNUNCI=:N_ANNUNCI,"
                           "PERIODICITA=:PERIODICITA,NOTE=:NOTE where (ID=:ID)"));
    q.bindInt(QStringLiteral("ID"), magazineId);
    bindEditable(q, edited);
    q.execute();
    // A statement that matched no row still succeeds; false here means another seat deleted the
    // magazine.
    return q.rowsAffected() > 0;
}

QStringList MagazineStore::editorColumns()
{
    return {QStringLiteral("DESCRIZIONE"), QStringLiteral("EMAIL"),     QStringLiteral("TELEFONO"),
            QStringLiteral("FAX"),         QStringLiteral("REFERENTE"), QStringLiteral("N_ANNUNCI"),
            QStringLiteral("PERIODICITA"), QStringLiteral("NOTE")};
}

bool MagazineStore::remove(int magazineId)
{
    Query q(m_transaction, QStringLiteral("delete from RIVISTE where ID=:OLD_ID"));
    q.bindInt(QStringLiteral("OLD_ID"), magazineId);
    q.execute();
    // Zero rows deleted means the magazine was already gone, which is reported instead of raising
    // an error.
    return q.rowsAffected() > 0;
}

// The row is locked and its note compared with the note the window loaded. overwrite skips only
// that comparison; the existence check and the lock still apply.
MagazineWrite MagazineStore::updateNote(int magazineId, const QString &loadedNote,
                                        const QString &note, bool overwrite)
{
    {
        // With lock keeps other seats from changing the row between this comparison and the
        // update, until the window commits or rolls back.
        Query current(m_transaction,
                      QStringLiteral("select NOTE from RIVISTE where ID=:ID with lock"));
        current.bindInt(QStringLiteral("ID"), magazineId);
        current.execute();
        if (!current.next())
            return MagazineWrite::Gone;
        // For example, the window loaded "A", another seat stored "B" and the window now wants
        // "C". Without overwrite the result is ChangedElsewhere and "C" is not written; with
        // overwrite "C" replaces "B".
        if (!overwrite && current.asText(0) != loadedNote)
            return MagazineWrite::ChangedElsewhere;
    }
    Query q(m_transaction, QStringLiteral("update RIVISTE set NOTE=:NOTE where ID=:ID"));
    q.bindMemo(QStringLiteral("NOTE"), note);
    q.bindInt(QStringLiteral("ID"), magazineId);
    q.execute();
    return q.rowsAffected() > 0 ? MagazineWrite::Written : MagazineWrite::Gone;
}

bool MagazineStore::setLastSending(int magazineId, const QDateTime &when)
{
    Query q(m_transaction,
            QStringLiteral("update RIVISTE set DATA_ULT_INVIO=:DATA_ULT_INVIO where ID=:ID"));
    // The full timestamp is stored; wasSent and nextSendingDate look only at its date part.
    q.bindTimestamp(QStringLiteral("DATA_ULT_INVIO"), when);
    q.bindInt(QStringLiteral("ID"), magazineId);
    q.execute();
    return q.rowsAffected() > 0;
}

} // namespace outbound::magazines
