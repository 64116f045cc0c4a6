#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace platform::scheduler {

struct Appointment;
class ScheduleManager;

// Raises the reminders of the appointments a schedule manager holds. Every 30 seconds it looks
// for the appointments whose reminder is on and due: the moment `alarmAdvance` minutes before
// the start has come, and the appointment has not ended. For each it calls the handler with
// a proposed delay of 5 minutes and "dismiss" clear; the handler may change both.
//  - dismiss set: the appointment's reminder is not raised again while the service runs;
//  - otherwise it is raised again when the delay (in minutes, at least 1) has passed.
// Either answer holds while the appointment keeps its start: one moved (in the agenda's
// editor, by a drag, by another seat) is reminded from its new start.
// The handler may show a modal dialog: the service may then look again meanwhile and call the
// handler once more, for the same appointment too (the handler tells such calls apart), and
// it takes the answer of each call as it comes back. An appointment that the manager no longer
// holds is forgotten. The handler reports its own errors: one that escapes it is only logged.
// GUI thread only.
class ReminderService : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using Handler =
        std::function<void(const Appointment &appointment, int &snoozeMinutes, bool &dismiss)>;

    static constexpr int kCheckIntervalMs = 30000;
    static constexpr int kProposedSnoozeMinutes = 5;

    // clock gives the current moment (the system's clock when empty).
    ReminderService(ScheduleManager &manager, Handler handler, Clock clock = {},
                    QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One look for due reminders now (what the timer does every 30 seconds).
    void check();

    // Whether the appointment's reminder is due at the clock's moment.
    bool isDue(const Appointment &appointment) const;

private:
    QPointer<ScheduleManager> m_manager;
    Handler m_handler;
    Clock m_clock;
    QTimer m_timer;
    void forgetMovedAnswers();

    // The handler's answers by appointment ID, each with the start it was given at.
    struct Snooze {
        QDateTime until;
        QDateTime start;
    };
    QHash<QString, Snooze> m_snoozedUntil;
    QHash<QString, QDateTime> m_dismissed; // the start when dismissed
};

} // namespace platform::scheduler
