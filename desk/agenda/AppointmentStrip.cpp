/*
 * Builds a two-day day view of the program's schedule and keeps it current from a timer. The timer
 * starts only at the first show. Each tick reloads the schedule's two days, sets the view to the
 * schedule's current date and scrolls to the current hour. The first tick also switches the timer
 * from its short first delay to the regular interval. A double click looks up the selected
 * appointment in the schedule's manager and opens the agenda form on that appointment's day.
 */
#include "desk/agenda/AppointmentStrip.h"

#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"
#include "platform/scheduler/DayView.h"

#include <QVBoxLayout>

namespace desk::agenda {

AppointmentStrip::AppointmentStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelAppuntamenti"));
    m_view = new platform::scheduler::DayView(this);
    m_view->setDays(2);
    m_view->setDateFormat(QStringLiteral("dddd dd/MM/yyyy"));
    m_view->setPrimeTime(QTime(9, 0), QTime(19, 0));
    m_view->setScheduleName(AgendaSchedule::scheduleName());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The short first interval also marks the first tick: tick() recognises it and switches to
    // kTickMs.
    m_timer.setInterval(kFirstTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // No further tick while an error box of this one is open.
        m_timer.stop();
        common::runGuarded([this] { tick(); });
        // Restarted only after tick() returns, so the next interval counts from the end of this
        // tick.
        m_timer.start();
    });
    connect(m_view, &platform::scheduler::DayView::doubleClicked, this,
            common::guarded([this] { openAgenda(); }));
}

AppointmentStrip::AppointmentStrip(AgendaSchedule &schedule, QWidget *parent)
    : AppointmentStrip(parent)
{
    m_given = &schedule;
}

AgendaSchedule *AppointmentStrip::schedule() const
{
    // The given schedule comes first; otherwise the program's instance, which may be null, and
    // then tick and openAgenda do nothing.
    return m_given ? m_given : AgendaSchedule::instance();
}

void AppointmentStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange returns the old flag, so only the first show starts the timer.
    if (!std::exchange(m_started, true))
        m_timer.start();
}

void AppointmentStrip::tick()
{
    if (m_timer.interval() == kFirstTickMs)
        m_timer.setInterval(kTickMs);
    AgendaSchedule *program = schedule();
    if (!program)
        return;
    // The manager is bound at the first tick that finds a schedule, so the strip can be built
    // before one exists.
    if (!m_view->manager())
        m_view->setManager(&program->manager());
    program->reloadTodayAndTomorrow();
    const QDateTime now = program->now();
    m_view->setDate(now.date());
    const int row = m_view->rows().firstWholeHourNotBefore(now.time());
    // A negative row means no whole hour qualifies, and the scroll is left as it is.
    if (row >= 0)
        m_view->scrollToRow(row);
    m_view->viewport()->update();
}

void AppointmentStrip::openAgenda()
{
    AgendaSchedule *program = schedule();
    const QString id = m_view->selectedAppointment();
    if (!program || id.isEmpty())
        return;
    const platform::scheduler::Appointment *held = program->manager().find(id);
    if (!held)
        return;
    const QDate day = held->start.date();
    desk::common::openChildForm<TFormAppuntamenti>()->showDay(day);
}

} // namespace desk::agenda
