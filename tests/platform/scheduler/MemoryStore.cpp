/*
 * An in-memory store for the scheduler tests: every call is first logged to `calls`, and rows live
 * in the `rows` map keyed by ID. Loading filters rows by a range of days. Posting either inserts
 * outright or compares the stored row with the base the caller last saw before it writes. Deleting
 * and refreshing act on one ID, and `appointment` builds rows from text given to the minute.
 */
#include "tests/platform/scheduler/MemoryStore.h"

#include <stdexcept>

namespace tests {

using platform::scheduler::Appointment;
using platform::scheduler::PostResult;

QList<Appointment> MemoryStore::loadBatch(const QString &batchName, const QDate &from,
                                          const QDate &to)
{
    calls << QStringLiteral("loadBatch %1 %2 %3")
                 .arg(batchName, from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    QList<Appointment> result;
    // The range is half-open. With from and to both 5 January, it takes rows starting at or after
    // 00:00 on the 5th and ending before 00:00 on the 6th, so a row that ends exactly at midnight
    // falls outside.
    const QDateTime first(from, QTime(0, 0));
    const QDateTime after(to.addDays(1), QTime(0, 0));
    for (const Appointment &row : rows) {
        if (row.start >= first && row.end < after)
            result << row;
    }
    return result;
}

PostResult MemoryStore::postAppointment(const Appointment &appointment, const Appointment *base)
{
    calls << QStringLiteral("post %1").arg(appointment.id);
    // This check runs before any change, so a refused post leaves `rows` as it was.
    if (appointment.id == failing)
        throw std::runtime_error("the store refuses");
    if (!base) {
        rows.insert(appointment.id, appointment);
        return {PostResult::Outcome::Stored, appointment};
    }
    if (!rows.contains(appointment.id))
        return {PostResult::Outcome::Vanished, {}};
    // On a mismatch the stored row is handed back, so the caller sees the values the other seat
    // wrote.
    if (rows.value(appointment.id) != *base)
        return {PostResult::Outcome::Conflict, rows.value(appointment.id)};
    rows.insert(appointment.id, appointment);
    return {PostResult::Outcome::Stored, appointment};
}

void MemoryStore::deleteAppointment(const Appointment &appointment)
{
    calls << QStringLiteral("delete %1").arg(appointment.id);
    if (appointment.id == failing)
        throw std::runtime_error("the store refuses");
    rows.remove(appointment.id);
}

std::optional<Appointment> MemoryStore::refreshAppointment(const QString &id)
{
    calls << QStringLiteral("refresh %1").arg(id);
    if (!rows.contains(id))
        return std::nullopt;
    return rows.value(id);
}

Appointment appointment(const QString &id, const QString &start, const QString &end,
                        const QString &description)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    Appointment a;
    a.id = id;
    a.start = QDateTime::fromString(start, format);
    a.end = QDateTime::fromString(end, format);
    a.description = description;
    return a;
}

} // namespace tests
