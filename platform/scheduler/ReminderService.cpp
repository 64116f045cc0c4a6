#include "platform/scheduler/ReminderService.h"

#include "platform/scheduler/Appointment.h"
#include "platform/scheduler/ScheduleManager.h"

#include <QStringList>

#include <algorithm>
#include <exception>

namespace platform::scheduler {

ReminderService::ReminderService(ScheduleManager &manager, Handler handler, Clock clock,
                                 QObject *parent)
    : QObject(parent), m_manager(&manager), m_handler(std::move(handler)),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ReminderService::check);
    connect(&manager, &ScheduleManager::appointmentRemoved, this, [this](const QString &id) {
        m_snoozedUntil.remove(id);
        m_dismissed.remove(id);
    });
}

void ReminderService::start()
{
    m_timer.start();
}

void ReminderService::stop()
{
    m_timer.stop();
}

bool ReminderService::isDue(const Appointment &appointment) const
{
    if (!appointment.alarmEnabled || m_dismissed.contains(appointment.id))
        return false;
    const QDateTime now = m_clock();
    if (!appointment.end.isValid() || now >= appointment.end)
        return false;
    const auto snoozed = m_snoozedUntil.constFind(appointment.id);
    if (snoozed != m_snoozedUntil.constEnd())
        return now >= *snoozed;
    return now >= appointment.start.addSecs(-60LL * appointment.alarmAdvance);
}

void ReminderService::check()
{
    if (!m_manager || !m_handler)
        return;
    QStringList due;
    for (const Appointment &appointment : m_manager->all()) {
        if (isDue(appointment))
            due << appointment.id;
    }
    for (const QString &id : due) {
        // An earlier reminder of this round may have dropped it or changed it meanwhile.
        if (!m_manager)
            return;
        const Appointment *held = m_manager->find(id);
        if (!held || !isDue(*held))
            continue;
        const Appointment appointment = *held;
        int snooze = kProposedSnoozeMinutes;
        bool dismiss = false;
        try {
            m_handler(appointment, snooze, dismiss);
        } catch (const std::exception &e) {
            // The handler reports its own errors; this only keeps them off the event loop.
            qWarning("Zelk: a reminder failed: %s", e.what());
        } catch (...) {
            qWarning("Zelk: a reminder failed");
        }
        if (!m_manager || !m_manager->find(id)) {
            m_snoozedUntil.remove(id);
            m_dismissed.remove(id);
            continue;
        }
        if (dismiss) {
            m_snoozedUntil.remove(id);
            m_dismissed.insert(id);
        } else {
            m_snoozedUntil.insert(id, m_clock().addSecs(60LL * std::max(snooze, 1)));
        }
    }
}

} // namespace platform::scheduler
