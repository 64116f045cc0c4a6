/*
 * Builds the program's single schedule and publishes it through a file-level pointer. Members are
 * built in declaration order. The clock comes first, so an empty clock is replaced by the system
 * clock before the store, manager, reminder and reminder service are built with it. The reminder
 * service hands each alarm to m_reminder, which fills the snooze and dismiss outputs.
 */
#include "desk/agenda/AgendaSchedule.h"

namespace desk::agenda {

namespace {

AgendaSchedule *g_instance = nullptr;

} // namespace

AgendaSchedule::AgendaSchedule(platform::db::Database &database, Clock clock, QWidget *dialogOwner,
                               QObject *parent)
    : QObject(parent), m_database(database),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }),
      m_store(database), m_manager(m_store, m_clock),
      m_reminder(database, m_manager, dialogOwner, m_clock),
      m_reminders(
          m_manager,
          [this](const platform::scheduler::Appointment &appointment, int &snooze, bool &dismiss) {
              m_reminder.alarm(appointment, snooze, dismiss);
          },
          m_clock)
{
    // The last instance constructed is the one instance() returns; the destructor clears the
    // pointer only while it still points here.
    g_instance = this;
}

AgendaSchedule::~AgendaSchedule()
{
    // Stopped first, so no alarm runs while the members are destroyed.
    m_reminders.stop();
    if (g_instance == this)
        g_instance = nullptr;
}

AgendaSchedule *AgendaSchedule::instance()
{
    return g_instance;
}

void AgendaSchedule::reloadTodayAndTomorrow()
{
    const QDate today = m_clock().date();
    // Two days by the clock's date, loaded under the schedule's name.
    m_manager.loadBatch(scheduleName(), today, today.addDays(1));
}

} // namespace desk::agenda
