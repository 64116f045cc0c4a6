// Appuntamenti → Consultazione Agenda and the toolbar's strip in the real main window: the
// agenda opens on the program's schedule, closing it minimises it, the strip shows the same
// schedule, and the request form reaches the open agenda.
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentStrip.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/RequestFromListingLinks.h"
#include "desk/shell/MainMenu.h"
#include "platform/scheduler/DayView.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

using desk::agenda::AgendaSchedule;
using desk::agenda::AppointmentStrip;
using desk::agenda::TFormAppuntamenti;

class AgendaMenuTest : public tests::MainWindowFixture {};

TEST_F(AgendaMenuTest, MenuAndButtonOpenTheOneAgendaAndClosingMinimisesIt)
{
    ASSERT_NE(AgendaSchedule::instance(), nullptr) << "made with the data module";
    EXPECT_TRUE(AgendaSchedule::instance()->reminders().isRunning());
    window->menu().consultazioneAgenda->trigger();
    settle();
    QPointer<TFormAppuntamenti> agenda = desk::common::findChildForm<TFormAppuntamenti>();
    ASSERT_FALSE(agenda.isNull());
    EXPECT_EQ(agenda->windowTitle(), QStringLiteral("Agenda Appuntamenti"));

    auto *frame = qobject_cast<QMdiSubWindow *>(agenda->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    settle();
    ASSERT_FALSE(agenda.isNull()) << "closing keeps it";
    EXPECT_TRUE(frame->isMinimized());

    window->findChild<QToolButton *>(QStringLiteral("ButtonAppuntamenti"))->click();
    settle();
    EXPECT_EQ(desk::common::findChildForm<TFormAppuntamenti>(), agenda.data());
    EXPECT_FALSE(frame->isMinimized());

    // The request made from a listing joins the appointment being prepared.
    desk::requests::RequestFromListingLinks::appointmentRequestSetter()(5);
    EXPECT_EQ(agenda->linkedRequestId(), 5);
}

TEST_F(AgendaMenuTest, StripShowsTheProgramsScheduleAfterItsFirstTick)
{
    auto *strip = window->findChild<AppointmentStrip *>(QStringLiteral("PanelAppuntamenti"));
    ASSERT_NE(strip, nullptr);
    strip->tick();
    EXPECT_EQ(strip->view()->manager(), &AgendaSchedule::instance()->manager());
    EXPECT_EQ(strip->view()->date(), QDate::currentDate());
    EXPECT_EQ(strip->timer().interval(), AppointmentStrip::kTickMs);
}

} // namespace
