#pragma once

#include "desk/agenda/AppointmentReminder.h"
#include "desk/agenda/AppointmentScheduleStore.h"
#include "platform/scheduler/ReminderService.h"
#include "platform/scheduler/ScheduleManager.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace platform::db {
class Database;
}

namespace desk::agenda {

// The program's one schedule: the appointment store over the main window's attachment, the
// schedule manager that the agenda's views and the main window's strip share, and the
// reminders checked every 30 seconds. Made by the main window after the data module, freed
// before the attachment; instance() finds it (null before and after). GUI thread only.
class AgendaSchedule : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // The one schedule the program shows, also the batch name of its loads.
    static QString scheduleName() { return QStringLiteral("Appuntamenti"); }

    // clock: the current moment for the reminders, the strip and new IDs (the system's clock
    // when empty). dialogOwner: the window the reminders open over.
    AgendaSchedule(platform::db::Database &database, Clock clock, QWidget *dialogOwner,
                   QObject *parent = nullptr);
    ~AgendaSchedule() override;

    static AgendaSchedule *instance();

    platform::db::Database &database() const { return m_database; }
    AppointmentScheduleStore &store() { return m_store; }
    platform::scheduler::ScheduleManager &manager() { return m_manager; }
    platform::scheduler::ReminderService &reminders() { return m_reminders; }
    AppointmentReminder &reminder() { return m_reminder; }
    QDateTime now() const { return m_clock(); }

    // The strip's reload: the batch of today and tomorrow.
    void reloadTodayAndTomorrow();

private:
    platform::db::Database &m_database;
    Clock m_clock;
    AppointmentScheduleStore m_store;
    platform::scheduler::ScheduleManager m_manager;
    AppointmentReminder m_reminder;
    platform::scheduler::ReminderService m_reminders;
};

} // namespace desk::agenda
