/*
 * Polls the manager on a timer, tests each held appointment with isDue, and hands the due ones to
 * the handler. Each answer is recorded by ID as a snooze time or a dismissal, together with the
 * start it was given for. isDue ignores an answer once that start differs, and forgetMovedAnswers
 * then erases it. check collects the due IDs before calling any handler, and tests each one again
 * just before its call, because a handler may open a nested event loop.
 */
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
    // Answers for an appointment the manager no longer holds are erased at once.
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
    if (!appointment.alarmEnabled)
        return false;
    // An answer holds for the start it was given at: a moved appointment reminds from its
    // new start (the answer is dropped at the next look).
    const auto dismissed = m_dismissed.constFind(appointment.id);
    if (dismissed != m_dismissed.constEnd() && *dismissed == appointment.start)
        return false;
    const QDateTime now = m_clock();
    // An appointment without a valid end is never due, nor is one that has ended.
    if (!appointment.end.isValid() || now >= appointment.end)
        return false;
    const auto snoozed = m_snoozedUntil.constFind(appointment.id);
    // A snooze given for the current start replaces the advance rule until the snooze time passes.
    if (snoozed != m_snoozedUntil.constEnd() && snoozed->start == appointment.start)
        return now >= snoozed->until;
    // alarmAdvance is in minutes: a start of 10:00 with an advance of 15 is due from 9:45 until
    // the end.
    return now >= appointment.start.addSecs(-60LL * appointment.alarmAdvance);
}

void ReminderService::forgetMovedAnswers()
{
    for (auto it = m_snoozedUntil.begin(); it != m_snoozedUntil.end();) {
        const Appointment *held = m_manager->find(it.key());
        // Answers for IDs the manager does not hold are kept here; only a held appointment with
        // another start drops them.
        if (held && held->start != it->start)
            it = m_snoozedUntil.erase(it);
        else
            ++it;
    }
    for (auto it = m_dismissed.begin(); it != m_dismissed.end();) {
        const Appointment *held = m_manager->find(it.key());
        if (held && held->start != *it)
            it = m_dismissed.erase(it);
        else
            ++it;
    }
}

void ReminderService::check()
{
    if (!m_manager || !m_handler)
        return;
    forgetMovedAnswers();
    QStringList due;
    // The IDs are collected first, because a handler may change the manager's appointments.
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
        // A copy is taken, because the handler may change or drop the held appointment while it
        // runs.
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
        // An appointment dropped while the handler ran leaves no answer behind.
        if (!m_manager || !m_manager->find(id)) {
            m_snoozedUntil.remove(id);
            m_dismissed.remove(id);
            continue;
        }
        if (dismiss) {
            m_snoozedUntil.remove(id);
            m_dismissed.insert(id, appointment.start);
        } else {
            m_snoozedUntil.insert(
                id, {m_clock().addSecs(60LL * std::max(snooze, 1)), appointment.start});
        }
    }
}

} // namespace platform::scheduler
