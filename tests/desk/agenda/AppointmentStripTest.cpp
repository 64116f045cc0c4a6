// The main window's two-day strip over the program's schedule on a real database: what its
// ticks load and show, changes from another seat, and the agenda opened from it.
#include "desk/agenda/AppointmentStrip.h"
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/scheduler/DayView.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <gtest/gtest.h>

namespace {

using desk::agenda::AgendaSchedule;
using desk::agenda::AppointmentStrip;
using desk::agenda::TFormAppuntamenti;
using platform::scheduler::Appointment;
using tests::at;

// Members are built in declaration order, so the database exists before the services, records,
// schedule and strip that use it. The schedule reads the time from m_now through the lambda, so
// the test sets "now".
class AppointmentStripTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::AgendaRecords m_records{m_db.db()};
    // The last hour of the year is avoided but the last day is not: a two-day strip from 10:20 on
    // this day reaches into the next year.
    QDateTime m_now = at(QStringLiteral("2026-12-31 10:20"));
    AgendaSchedule m_schedule{m_db.db(), [this] { return m_now; }, nullptr};
    AppointmentStrip m_strip{m_schedule};

    // Reads the appointments the manager holds for the schedule between the view's first and last
    // date, as descriptions, so it checks what is loaded for the visible range rather than what is
    // painted.
    QStringList shown()
    {
        QStringList texts;
        const auto *view = m_strip.view();
        for (const Appointment &a : m_schedule.manager().appointments(
                 AgendaSchedule::scheduleName(), view->date(), view->lastDate()))
            texts << a.description;
        return texts;
    }
};

// Now is 10:20, so the first whole hour ahead is 11:00. Of the three appointments on three days in
// a row, the tick must load only the two on the strip's two days; the third day stays out of the
// manager.
TEST_F(AppointmentStripTest, TicksShowTodayAndTomorrowFromTheFirstWholeHourAhead)
{
    m_records.appointment(at(QStringLiteral("2026-12-31 11:00")),
                          at(QStringLiteral("2026-12-31 12:00")), QStringLiteral("oggi"));
    m_records.appointment(at(QStringLiteral("2027-01-01 09:00")),
                          at(QStringLiteral("2027-01-01 10:00")), QStringLiteral("domani"));
    m_records.appointment(at(QStringLiteral("2027-01-02 09:00")),
                          at(QStringLiteral("2027-01-02 10:00")), QStringLiteral("dopodomani"));
    EXPECT_EQ(m_strip.objectName(), QStringLiteral("PanelAppuntamenti"));
    EXPECT_EQ(m_strip.view()->days(), 2);
    EXPECT_EQ(m_strip.timer().interval(), AppointmentStrip::kFirstTickMs);
    EXPECT_EQ(m_strip.view()->headerText(QDate(2026, 12, 31)),
              QStringLiteral("giovedì 31/12/2026"));

    // The first tick loads the schedule and switches the timer from kFirstTickMs to kTickMs.
    m_strip.tick();
    EXPECT_EQ(m_strip.timer().interval(), AppointmentStrip::kTickMs);
    EXPECT_EQ(m_strip.view()->date(), QDate(2026, 12, 31));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("oggi"), QStringLiteral("domani")}));
    EXPECT_EQ(m_schedule.manager().count(), 2) << "the day after tomorrow is not loaded";
    // The view scrolls so that its top row starts at 11:00, the first whole hour after 10:20.
    const int row = m_strip.view()->topRow();
    EXPECT_EQ(m_strip.view()->rows().start(row), QTime(11, 0));
}

// Another connection deletes one appointment and moves the other to 16:00 on the next day, still
// inside the strip. The next tick must drop the first and show the second at its new start.
TEST_F(AppointmentStripTest, NextTickTakesMovesAndDeletionsOfAnotherSeat)
{
    const QString moved =
        m_records.appointment(at(QStringLiteral("2026-12-31 11:00")),
                              at(QStringLiteral("2026-12-31 12:00")), QStringLiteral("spostato"));
    const QString gone =
        m_records.appointment(at(QStringLiteral("2026-12-31 15:00")),
                              at(QStringLiteral("2026-12-31 16:00")), QStringLiteral("eliminato"));
    m_strip.tick();
    ASSERT_EQ(m_schedule.manager().count(), 2);

    // A second Database opened with the same settings writes through its own connection, as
    // another seat would.
    platform::db::Database seat;
    seat.open(m_db.db().settings());
    {
        platform::db::Transaction t(seat);
        platform::db::executeStatement(t, QStringLiteral("delete from APPUNTAMENTI where ID=?"),
                                       {gone});
        platform::db::executeStatement(
            t, QStringLiteral("update APPUNTAMENTI set INIZIO=?, FINE=? where ID=?"),
            {at(QStringLiteral("2027-01-01 16:00")), at(QStringLiteral("2027-01-01 17:00")),
             moved});
        // The change is committed before the tick so the strip's reload can read it.
        t.commit();
    }
    seat.close();

    m_strip.tick();
    EXPECT_EQ(m_schedule.manager().find(gone), nullptr);
    ASSERT_NE(m_schedule.manager().find(moved), nullptr);
    EXPECT_EQ(m_schedule.manager().find(moved)->start, at(QStringLiteral("2027-01-01 16:00")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("spostato")});
}

// With no appointment selected, opening the agenda opens nothing. Once one is selected, the agenda
// opens with both its calendar and its day view on that appointment's date, the next day, not
// today.
TEST_F(AppointmentStripTest, OpeningTheAgendaGoesToTheSelectedAppointmentsDay)
{
    const QString id =
        m_records.appointment(at(QStringLiteral("2027-01-01 09:00")),
                              at(QStringLiteral("2027-01-01 10:00")), QStringLiteral("domani"));
    m_strip.tick();
    m_strip.openAgenda();
    EXPECT_EQ(desk::common::findChildForm<TFormAppuntamenti>(), nullptr)
        << "nothing selected, nothing opened";
    m_strip.view()->selectAppointment(id);
    m_strip.openAgenda();
    auto *agenda = desk::common::findChildForm<TFormAppuntamenti>();
    ASSERT_NE(agenda, nullptr);
    EXPECT_EQ(agenda->calendarDate(), QDate(2027, 1, 1));
    EXPECT_EQ(agenda->dayView()->date(), QDate(2027, 1, 1));
}

} // namespace
