#pragma once

#include <QTimer>
#include <QWidget>

namespace platform::scheduler {
class DayView;
}

namespace desk::agenda {

class AgendaSchedule;

// The main window's two-day strip of the program's schedule (object name
// "PanelAppuntamenti"): today and tomorrow, headed "dddd dd/MM/yyyy" in Italian, the prime
// time from 09:00 to 19:00. Its timer reloads the two days from the database (also what other
// seats changed), puts today first and scrolls to the first whole hour not before the current
// time: first 500 ms after the strip is first shown, then every 60 seconds. A double click on
// an appointment opens the agenda on its day. The strip only shows: it moves nothing.
//
// It binds itself to the program's schedule (AgendaSchedule::instance()) at its first tick, or
// to the one given. GUI thread only.
class AppointmentStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstTickMs = 500;
    static constexpr int kTickMs = 60000;

    explicit AppointmentStrip(QWidget *parent = nullptr);
    AppointmentStrip(AgendaSchedule &schedule, QWidget *parent = nullptr);

    platform::scheduler::DayView *view() const { return m_view; }
    const QTimer &timer() const { return m_timer; }

    // What the timer does at each tick.
    void tick();
    // The double click: the agenda on the selected appointment's day.
    void openAgenda();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AgendaSchedule *schedule() const;

    AgendaSchedule *m_given = nullptr;
    platform::scheduler::DayView *m_view = nullptr;
    QTimer m_timer;
    bool m_started = false;
};

} // namespace desk::agenda
