/*
 * Implements the scheduler's store over APPUNTAMENTI through one transaction the store holds for
 * its whole life. Every read starts from kColumns and goes through readAppointment, and every
 * write binds through bindValues. postAppointment sends a new appointment to insert and a known
 * one to update, both inside write, which rolls back to the last commit and rethrows on any error.
 * update merges field by field against the row as it is now, so `base` must be the appointment as
 * this seat last had it. setNewAppointmentLinks must come before the insert it is meant for.
 */
#include "desk/agenda/AppointmentScheduleStore.h"

#include "platform/db/Query.h"

namespace desk::agenda {

namespace {

using platform::db::Query;
using platform::scheduler::Appointment;
using platform::scheduler::PostResult;

// Shared head of each read; callers append their own where and order clauses, so the trailing
// space is needed.
const QString kColumns =
    QStringLiteral("select AP.ID,AP.INIZIO,AP.FINE,AP.DESCRIZIONE,AP.AVVISO,AP.MINUTI_AVVISO "
                   "from APPUNTAMENTI AP ");

// AVVISO is read as a flag: any value other than 0 means the alarm is on.
Appointment readAppointment(const Query &q)
{
    Appointment a;
    a.id = q.asText(QStringLiteral("ID"));
    a.start = q.asTimestamp(QStringLiteral("INIZIO"));
    a.end = q.asTimestamp(QStringLiteral("FINE"));
    a.description = q.asText(QStringLiteral("DESCRIZIONE"));
    a.alarmEnabled = q.asInt(QStringLiteral("AVVISO")) != 0;
    a.alarmAdvance = q.asInt(QStringLiteral("MINUTI_AVVISO"));
    return a;
}

// Binds only the columns that insert and update share; the links are bound apart, by the insert
// alone.
void bindValues(Query &q, const Appointment &a)
{
    q.bindText(QStringLiteral("ID"), a.id);
    q.bindTimestamp(QStringLiteral("INIZIO"), a.start);
    q.bindTimestamp(QStringLiteral("FINE"), a.end);
    q.bindMemo(QStringLiteral("DESCRIZIONE"), a.description);
    q.bindSmallInt(QStringLiteral("AVVISO"), a.alarmEnabled ? 1 : 0);
    q.bindInt(QStringLiteral("MINUTI_AVVISO"), a.alarmAdvance);
}

// An appointment without a listing or request gets no link at all, never a link to id 0.
void bindLink(Query &q, const QString &name, int id)
{
    if (id == 0)
        q.bindNull(name);
    else
        q.bindInt(name, id);
}

// Takes the values this change changes over `now`; false when the other seat changed one of
// them to something else.
template <typename Field>
bool mergeField(Field field, const Appointment &mine, const Appointment &base, Appointment &now)
{
    // Example for start: base 10:00, mine 11:00. If the row now holds 10:00 or 11:00, it takes
    // 11:00; if another seat moved it to 12:00, the merge fails. When mine equals base, the row
    // keeps whatever it now holds.
    if (field(mine) == field(base))
        return true;
    if (field(now) != field(base) && field(now) != field(mine))
        return false;
    field(now) = field(mine);
    return true;
}

} // namespace

AppointmentScheduleStore::AppointmentScheduleStore(platform::db::Database &database)
    : m_transaction(database)
{
}

AppointmentScheduleStore::~AppointmentScheduleStore()
{
    // Everything written is committed already; this ends the transaction without a rollback
    // notice.
    try {
        m_transaction.commit();
    } catch (const std::exception &e) {
        qWarning("Zelk: the appointment transaction could not end: %s", e.what());
    }
}

void AppointmentScheduleStore::setNewAppointmentLinks(int listingId, int requestId)
{
    m_newListingId = listingId;
    m_newRequestId = requestId;
}

// Returns what the work returns. On any exception it rolls back to the last commit, so a row lock
// the work took is released; it logs a rollback that fails itself and rethrows the original
// exception.
template <typename Work> auto AppointmentScheduleStore::write(Work work)
{
    try {
        return work();
    } catch (...) {
        try {
            m_transaction.rollbackRetaining();
        } catch (const std::exception &e) {
            qWarning("Zelk: the appointment transaction could not roll back: %s", e.what());
        }
        throw;
    }
}

QList<Appointment> AppointmentScheduleStore::loadBatch(const QString &batchName, const QDate &from,
                                                       const QDate &to)
{
    // The batch is the day range alone; its name plays no part in the query.
    Q_UNUSED(batchName);
    // Up to the day after the end date, excluded: an appointment ending in the last second
    // of the end date belongs to the batch.
    Query q(m_transaction, kColumns + QStringLiteral("where AP.INIZIO>=:INIZIO and AP.FINE<:FINE "
                                                     "order by AP.INIZIO,AP.FINE"));
    q.bindTimestamp(QStringLiteral("INIZIO"), QDateTime(from, QTime(0, 0)));
    // Example: days 3 to 5 of a month give 00:00 of day 3 and 00:00 of day 6 as bounds, so an
    // appointment that starts on day 5 but ends on day 6 is left out.
    q.bindTimestamp(QStringLiteral("FINE"), QDateTime(to.addDays(1), QTime(0, 0)));
    QList<Appointment> rows;
    q.execute();
    while (q.next())
        rows << readAppointment(q);
    q.close();
    return rows;
}

PostResult AppointmentScheduleStore::postAppointment(const Appointment &appointment,
                                                     const Appointment *base)
{
    if (!base) {
        // A new appointment is stored exactly as given, so it comes back unchanged.
        write([&] { insert(appointment); });
        return {PostResult::Outcome::Stored, appointment};
    }
    return write([&] { return update(appointment, *base); });
}

void AppointmentScheduleStore::insert(const Appointment &appointment)
{
    Query q(m_transaction,
            QStringLiteral("insert into APPUNTAMENTI  (AVVISO,DESCRIZIONE,FINE,ID,"
                           "ID_ANNUNCIO_IMMOBILE,ID_RICHIESTA,INIZIO,MINUTI_AVVISO) values "
                           "(:AVVISO,:DESCRIZIONE,:FINE,:ID,:ID_ANNUNCIO_IMMOBILE,:ID_RICHIESTA,"
                           ":INIZIO,:MINUTI_AVVISO)"));
    bindValues(q, appointment);
    bindLink(q, QStringLiteral("ID_ANNUNCIO_IMMOBILE"), m_newListingId);
    bindLink(q, QStringLiteral("ID_RICHIESTA"), m_newRequestId);
    q.execute();
    m_transaction.commitRetaining();
}

PostResult AppointmentScheduleStore::update(const Appointment &appointment, const Appointment &base)
{
    Appointment now;
    {
        Query read(m_transaction, kColumns + QStringLiteral("where AP.ID=:ID with lock"));
        read.bindText(QStringLiteral("ID"), appointment.id);
        read.execute();
        if (!read.next())
            return {PostResult::Outcome::Vanished, {}};
        now = readAppointment(read);
        read.close();
    }
    // The merges change `now` in place, so this copy keeps the row as read, which is what a
    // conflict reports.
    const Appointment before = now;
    // The chain stops at the first conflict and leaves the later fields unmerged; whatever was
    // already merged into `now` is dropped with it.
    const bool merged =
        mergeField(
            [](auto &a) -> auto & { return a.start; }, appointment, base, now) &&
        mergeField(
            [](auto &a) -> auto & { return a.end; }, appointment, base, now) &&
        mergeField(
            [](auto &a) -> auto & { return a.description; }, appointment, base, now) &&
        mergeField(
            [](auto &a) -> auto & { return a.alarmEnabled; }, appointment, base, now) &&
        mergeField(
            [](auto &a) -> auto & { return a.alarmAdvance; }, appointment, base, now);
    if (!merged) {
        // Releases the row's lock; nothing has been written.
        m_transaction.rollbackRetaining();
        return {PostResult::Outcome::Conflict, before};
    }
    Query q(m_transaction,
            QStringLiteral("update APPUNTAMENTI set AVVISO=:AVVISO,DESCRIZIONE=:DESCRIZIONE,"
                           "FINE=:FINE, ID=:ID,INIZIO=:INIZIO,MINUTI_AVVISO=:MINUTI_AVVISO "
                           "where ID=:ID"));
    // Writes the merged values, so another seat's changes to fields this change left alone are
    // kept.
    bindValues(q, now);
    q.execute();
    // The row was deleted between the locked read and this update.
    if (q.rowsAffected() == 0) {
        m_transaction.rollbackRetaining();
        return {PostResult::Outcome::Vanished, {}};
    }
    m_transaction.commitRetaining();
    // The merged row can differ from the appointment passed in.
    return {PostResult::Outcome::Stored, now};
}

void AppointmentScheduleStore::deleteAppointment(const Appointment &appointment)
{
    write([&] {
        Query q(m_transaction, QStringLiteral("delete from APPUNTAMENTI where ID=:ID"));
        q.bindText(QStringLiteral("ID"), appointment.id);
        q.execute();
        m_transaction.commitRetaining();
    });
}

// Reads without a lock and outside write: the stored values, or nothing once the row is gone.
std::optional<Appointment> AppointmentScheduleStore::refreshAppointment(const QString &id)
{
    Query q(m_transaction, kColumns + QStringLiteral("where AP.ID=:ID"));
    q.bindText(QStringLiteral("ID"), id);
    q.execute();
    if (!q.next())
        return std::nullopt;
    const Appointment a = readAppointment(q);
    q.close();
    return a;
}

} // namespace desk::agenda
