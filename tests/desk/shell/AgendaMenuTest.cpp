// Appuntamenti → Consultazione Agenda and the toolbar's strip in the real main window: the
// agenda opens on the program's schedule, closing it minimises it, the strip shows the same
// schedule, and the request form reaches the open agenda.
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentStrip.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/MainMenu.h"
#include "platform/scheduler/DayView.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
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
    window->commands().setAppointmentRequest(5);
    EXPECT_EQ(agenda->linkedRequestId(), 5);
}

// Regression: the agenda's "Vai agli Annunci" / "Vai alle Richieste" left "Vai All'Annuncio" /
// "Vai alla Richiesta" as the searches' default item, not "Nuovo Appuntamento".
TEST_F(AgendaMenuTest, TheAgendasSearchesOfferNewAppointmentByDefault)
{
    window->menu().consultazioneAgenda->trigger();
    settle();
    auto *agenda = desk::common::findChildForm<TFormAppuntamenti>();
    ASSERT_NE(agenda, nullptr);
    agenda->findChild<QToolButton *>(QStringLiteral("SpeedButtonVaiAnnunci"))->click();
    settle();
    auto *listings = desk::common::findChildForm<desk::listings::TFormRicercaAnnunci>();
    ASSERT_NE(listings, nullptr);
    EXPECT_TRUE(listings->isFullList());
    EXPECT_EQ(listings->menu().menu->defaultAction(), listings->menu().nuovoAppuntamento);

    agenda->findChild<QToolButton *>(QStringLiteral("SpeedButtonVaiRichieste"))->click();
    settle();
    auto *requests = desk::common::findChildForm<desk::requests::TFormRicercaRichieste>();
    ASSERT_NE(requests, nullptr);
    EXPECT_TRUE(requests->isFullList());
    EXPECT_EQ(requests->menu().menu->defaultAction(), requests->menu().nuovoAppuntamento);

    // The menus' own openings go back to the record.
    window->menu().ricercaAnnunci->trigger();
    window->menu().ricercaRichieste->trigger();
    settle();
    EXPECT_EQ(listings->menu().menu->defaultAction(), listings->menu().vaiAllAnnuncio);
    EXPECT_EQ(requests->menu().menu->defaultAction(), requests->menu().vaiAllaRichiesta);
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
