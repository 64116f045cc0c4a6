#pragma once

#include "desk/agenda/KeyboardActivity.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform::db {
class Database;
}

namespace platform::scheduler {
struct Appointment;
class ScheduleManager;
} // namespace platform::scheduler

namespace desk::agenda {

// Answers the reminder service with the dialog "Scadenza Appuntamento" and writes the answer
// back: "Ricordamelo fra" ticked keeps the reminder on with the chosen minutes (AVVISO 1,
// MINUTI_AVVISO the minutes) and raises it again after them; left clear switches it off for
// good (AVVISO 0).
//
// One dialog per appointment: while one is open (its modal loop lets the service look again),
// a reminder of the same appointment returns at once, leaving the service's proposal as it
// was; another appointment's may open on top. An appointment that is no longer stored (deleted
// at another seat) shows nothing, is dropped from the schedule and is never written again.
// Errors go to the error box.
//
// The dialog would take the keyboard of whatever the user is typing in, and its next Enter
// would answer it. So no dialog shows while a modal window other than a reminder is open (a
// question, an editor's dialog), nor while the user types in another window of the program
// (a key less than kTypingPauseSeconds ago, by the clock): the alarm asks to be raised again
// after kModalRetryMinutes and writes nothing. The dialog itself takes no Enter in its first
// moment (TFormScadenzaAppuntamento). GUI thread only.
class AppointmentReminder {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kModalRetryMinutes = 1;
    static constexpr int kTypingPauseSeconds = 5;

    // clock: the current moment (the system's clock when empty).
    AppointmentReminder(platform::db::Database &database,
                        platform::scheduler::ScheduleManager &manager, QWidget *dialogOwner,
                        Clock clock = {});

    // The reminder service's handler.
    void alarm(const platform::scheduler::Appointment &appointment, int &snoozeMinutes,
               bool &dismiss);

    // IDs of the appointments whose dialog is open.
    const QSet<QString> &openReminders() const { return m_open; }

private:
    static bool waitsForModalWindow();
    void show(const platform::scheduler::Appointment &appointment, int &snoozeMinutes,
              bool &dismiss);

    platform::db::Database &m_database;
    platform::scheduler::ScheduleManager &m_manager;
    QPointer<QWidget> m_dialogOwner;
    Clock m_clock;
    KeyboardActivity m_keyboard;
    QSet<QString> m_open;
};

} // namespace desk::agenda
