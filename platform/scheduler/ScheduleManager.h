#pragma once

#include "platform/scheduler/Appointment.h"
#include "platform/scheduler/ScheduleStore.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>

namespace platform::scheduler {

// The appointments that the views of one program show, by ID, each in the schedules it
// belongs to. The manager loads them from its store in batches of whole days (when a view
// needs days it does not hold, and when asked to reload), and every change made through it
// goes to the store first: an appointment is held, changed or dropped only after the store
// has done so. Errors of the store (database errors) pass to the caller, and the manager then
// holds what it held before.
//
// Changes made elsewhere come in with the reloads: a reload takes the stored values of the
// appointments it returns, and asks the store for each appointment held in its days that it
// did not return (moved away, or deleted, which drops it).
//
// The signals tell the views what to repaint; inside an update bracket they are held back and
// sent once when the outermost bracket closes. GUI thread only. The store must outlive the
// manager.
class ScheduleManager : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // clock gives the moment new IDs are made from (the system's clock when empty).
    explicit ScheduleManager(ScheduleStore &store, Clock clock = {}, QObject *parent = nullptr);
    ~ScheduleManager() override;

    ScheduleStore &store() const { return m_store; }

    // --- what is held ---
    const Appointment *find(const QString &id) const;
    QStringList schedulesOf(const QString &id) const;
    int count() const { return int(m_entries.size()); }
    // The appointments of the schedule that take up part of one of the days (an empty name
    // is every schedule), ordered by start, end and ID.
    QList<Appointment> appointments(const QString &schedule, const QDate &from,
                                    const QDate &to) const;
    QList<Appointment> all() const;

    // A new ID (AppointmentId) from the manager's clock, held by no appointment.
    QString newAppointmentId() const;

    // --- batches ---
    // Loads the days from the store now, and merges them as the class comment says; the
    // appointments new to the manager join the schedule named by the batch name.
    void loadBatch(const QString &batchName, const QDate &from, const QDate &to);
    // Loads the days unless every one of them has been loaded before.
    void ensureLoaded(const QString &batchName, const QDate &from, const QDate &to);
    bool isLoading() const { return m_loading; }

    // --- changes, each through the store first ---
    // Stores a new appointment (its ID made by newAppointmentId()) and then holds it in the
    // schedule. When the store fails, nothing is held.
    void insertAppointment(const Appointment &appointment, const QString &schedule);
    // Stores new values of an appointment held. Stored: the manager holds the values kept.
    // Vanished: the appointment is dropped. Conflict: the manager holds the values the other
    // seat stored. An ID not held gives Vanished without a store call.
    PostResult::Outcome changeAppointment(const Appointment &appointment);
    // Deletes an appointment from the store, then drops it.
    void deleteAppointment(const QString &id);
    // Reloads one appointment from the store; false when the store no longer keeps it, which
    // drops it.
    bool refreshAppointment(const QString &id);
    // Forgets an appointment without asking the store (one found gone by another way).
    void dropAppointment(const QString &id);

    // Holds back the signals until the outermost bracket closes.
    class UpdateBracket {
    public:
        explicit UpdateBracket(ScheduleManager &manager);
        ~UpdateBracket();
        UpdateBracket(const UpdateBracket &) = delete;
        UpdateBracket &operator=(const UpdateBracket &) = delete;

    private:
        ScheduleManager &m_manager;
    };

signals:
    // Something held changed (added, changed, dropped): the views repaint.
    void appointmentsChanged();
    // An appointment is no longer held (deleted here, deleted elsewhere, or dropped).
    void appointmentRemoved(const QString &id);

private:
    struct Entry {
        Appointment current;
        // The values as last read from the store or stored: the base of the next change.
        Appointment base;
        QStringList schedules;
    };

    void hold(const Appointment &stored, const QString &schedule);
    void take(const Appointment &stored);
    void remove(const QString &id);
    void markChanged();
    void flush();

    ScheduleStore &m_store;
    Clock m_clock;
    std::map<QString, Entry> m_entries;
    QSet<QDate> m_loadedDays;
    bool m_loading = false;
    int m_brackets = 0;
    bool m_changed = false;
    QStringList m_removed;
};

} // namespace platform::scheduler
