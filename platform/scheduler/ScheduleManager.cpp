/*
 * Keeps an ordered map of appointment entries keyed by ID. Each entry holds its current values,
 * the last stored values used as the base of the next change, and its schedules. insert, change,
 * delete and refresh call the store first and only then open an UpdateBracket and edit the map
 * through hold, take or remove, so a store exception leaves the map unchanged. Those helpers only
 * queue a change flag and removed IDs; flush turns them into signals when the outermost bracket
 * closes. m_loadedDays records every day a batch has covered, and ensureLoaded checks it.
 */
#include "platform/scheduler/ScheduleManager.h"

#include "platform/scheduler/AppointmentId.h"

#include <algorithm>

namespace platform::scheduler {

namespace {

// Clears a flag when the scope ends, whatever happens.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// Ties on start fall to end and then to ID, so sorting gives one fixed order.
bool startsBefore(const Appointment &a, const Appointment &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    return a.id < b.id;
}

} // namespace

ScheduleManager::ScheduleManager(ScheduleStore &store, Clock clock, QObject *parent)
    : QObject(parent), m_store(store),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
}

ScheduleManager::~ScheduleManager() = default;

const Appointment *ScheduleManager::find(const QString &id) const
{
    const auto it = m_entries.find(id);
    // The pointer refers to the map node, which stays valid until that entry is erased.
    return it == m_entries.end() ? nullptr : &it->second.current;
}

QStringList ScheduleManager::schedulesOf(const QString &id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? QStringList() : it->second.schedules;
}

QList<Appointment> ScheduleManager::appointments(const QString &schedule, const QDate &from,
                                                 const QDate &to) const
{
    QList<Appointment> result;
    for (const auto &[id, entry] : m_entries) {
        if (!schedule.isEmpty() && !entry.schedules.contains(schedule))
            continue;
        // The scan stops at the first touched day, so each appointment is added once.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (entry.current.touchesDay(day)) {
                result << entry.current;
                break;
            }
        }
    }
    std::sort(result.begin(), result.end(), startsBefore);
    return result;
}

QList<Appointment> ScheduleManager::all() const
{
    QList<Appointment> result;
    for (const auto &[id, entry] : m_entries)
        result << entry.current;
    std::sort(result.begin(), result.end(), startsBefore);
    return result;
}

QString ScheduleManager::newAppointmentId() const
{
    QString id;
    do {
        id = AppointmentId::make(m_clock());
    } while (m_entries.count(id));
    return id;
}

void ScheduleManager::loadBatch(const QString &batchName, const QDate &from, const QDate &to)
{
    // This bracket encloses the refreshes below, so the whole load sends at most one
    // appointmentsChanged.
    UpdateBracket bracket(*this);
    QList<Appointment> rows;
    {
        // m_loading is true only while the store reads, so an ensureLoaded call reached meanwhile
        // returns at once.
        FlagScope loading(m_loading);
        rows = m_store.loadBatch(batchName, from, to);
    }
    QSet<QString> returned;
    for (const Appointment &row : rows) {
        returned.insert(row.id);
        // An appointment already held keeps its schedules; a new one joins the batch name's
        // schedule.
        if (m_entries.count(row.id))
            take(row);
        else
            hold(row, batchName);
    }
    // The days are marked only after the store returned; if the store throws, they stay unloaded.
    for (QDate day = from; day <= to; day = day.addDays(1))
        m_loadedDays.insert(day);

    // Held in these days but not returned: moved elsewhere, or gone.
    QStringList missing;
    // The IDs are collected first, because refreshAppointment may erase entries from the map.
    for (const auto &[id, entry] : m_entries) {
        const QDate startDay = entry.current.start.date();
        if (!returned.contains(id) && startDay >= from && startDay <= to)
            missing << id;
    }
    for (const QString &id : missing)
        refreshAppointment(id);
}

void ScheduleManager::ensureLoaded(const QString &batchName, const QDate &from, const QDate &to)
{
    // An invalid bound, or a call made during a load, does nothing.
    if (!from.isValid() || !to.isValid() || m_loading)
        return;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // One unloaded day reloads the whole range: if one of 42 shown days is missing, all 42 are
        // loaded.
        if (!m_loadedDays.contains(day)) {
            loadBatch(batchName, from, to);
            return;
        }
    }
}

void ScheduleManager::insertAppointment(const Appointment &appointment, const QString &schedule)
{
    // If the store throws, the bracket is never opened and nothing is held.
    const PostResult result = m_store.postAppointment(appointment, nullptr);
    UpdateBracket bracket(*this);
    // The store's returned values are held on Stored; on any other outcome the appointment is held
    // as passed.
    hold(result.outcome == PostResult::Outcome::Stored ? result.stored : appointment, schedule);
}

PostResult::Outcome ScheduleManager::changeAppointment(const Appointment &appointment)
{
    const auto it = m_entries.find(appointment.id);
    if (it == m_entries.end())
        return PostResult::Outcome::Vanished;
    const Appointment base = it->second.base;
    // The last values read from the store go with the change as its base.
    const PostResult result = m_store.postAppointment(appointment, &base);
    UpdateBracket bracket(*this);
    switch (result.outcome) {
    case PostResult::Outcome::Stored:
    // A conflict takes the values the store returned, which replace the caller's edit.
    case PostResult::Outcome::Conflict:
        take(result.stored);
        break;
    case PostResult::Outcome::Vanished:
        remove(appointment.id);
        break;
    }
    return result.outcome;
}

void ScheduleManager::deleteAppointment(const QString &id)
{
    const Appointment *held = find(id);
    if (!held)
        return;
    // The store deletes first; if it throws, the appointment stays held.
    m_store.deleteAppointment(*held);
    UpdateBracket bracket(*this);
    remove(id);
}

bool ScheduleManager::refreshAppointment(const QString &id)
{
    const std::optional<Appointment> stored = m_store.refreshAppointment(id);
    UpdateBracket bracket(*this);
    if (!stored) {
        remove(id);
        return false;
    }
    // An ID not held is not added by a refresh.
    if (m_entries.count(id))
        take(*stored);
    return true;
}

void ScheduleManager::dropAppointment(const QString &id)
{
    UpdateBracket bracket(*this);
    remove(id);
}

void ScheduleManager::hold(const Appointment &stored, const QString &schedule)
{
    // A new entry starts with current and base equal, in one schedule or in none when the name is
    // empty.
    Entry entry{stored, stored, {}};
    if (!schedule.isEmpty())
        entry.schedules << schedule;
    // For an ID already held, this replaces the whole entry, schedules included.
    m_entries[stored.id] = std::move(entry);
    markChanged();
}

void ScheduleManager::take(const Appointment &stored)
{
    Entry &entry = m_entries.at(stored.id);
    // base is updated even when current is unchanged, in which case no change is marked.
    entry.base = stored;
    if (entry.current == stored)
        return;
    entry.current = stored;
    markChanged();
}

void ScheduleManager::remove(const QString &id)
{
    // Removing an ID not held queues no signal.
    if (m_entries.erase(id) == 0)
        return;
    m_removed << id;
    markChanged();
}

void ScheduleManager::markChanged()
{
    m_changed = true;
}

void ScheduleManager::flush()
{
    // Both queues are reset before any signal is emitted, so a slot that changes the manager
    // queues a fresh round.
    const QStringList removed = std::exchange(m_removed, {});
    const bool changed = std::exchange(m_changed, false);
    // The removals are signalled before appointmentsChanged.
    for (const QString &id : removed)
        emit appointmentRemoved(id);
    if (changed)
        emit appointmentsChanged();
}

ScheduleManager::UpdateBracket::UpdateBracket(ScheduleManager &manager) : m_manager(manager)
{
    ++m_manager.m_brackets;
}

ScheduleManager::UpdateBracket::~UpdateBracket()
{
    // Only the outermost bracket flushes.
    if (--m_manager.m_brackets == 0)
        m_manager.flush();
}

} // namespace platform::scheduler
