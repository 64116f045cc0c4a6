// Appuntamenti → Consultazione Agenda and the toolbar's strip in the real main window: the
// agenda opens on the program's schedule, closing it minimises it, the strip shows the same
// schedule, the request form reaches the open agenda, and a reminder falling due while the
// user types in an editor leaves the editor its keys.
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentStrip.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/agenda/TFormScadenzaAppuntamento.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/MainMenu.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/scheduler/DayView.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using desk::agenda::AgendaSchedule;
using desk::agenda::AppointmentStrip;
using desk::agenda::TFormAppuntamenti;
using desk::agenda::TFormScadenzaAppuntamento;
using desk::listings::TFormInsVarAnnunci;
using platform::scheduler::Appointment;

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

// Regression: "Nuovo Appuntamento" in a match view of a record not saved yet (Trova Veloce's
// "Mostra Incroci") kept the agenda's earlier link of the other kind, and the appointment was
// stored under an unrelated request (or listing). A match view links the record it shows the
// matches of, 0 for an unsaved one; only the full list keeps the other link.
TEST_F(AgendaMenuTest, ANewAppointmentOfAMatchViewLinksOnlyThatViewsRecord)
{
    int listing = 0, otherListing = 0, request = 0, otherRequest = 0;
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        const int client = records.client(QStringLiteral("ROSSI MARIO"));
        listing = records.listing(client);
        otherListing = records.listing(client);
        request = records.request(client);
        otherRequest = records.request(client);
        t.commit();
    }
    using desk::common::SearchKind;
    desk::data::TDataModuleQueryComposte *module = window->dataModule();
    // "Nuovo Appuntamento" on a row of a search.
    const auto newAppointment = [&](SearchKind kind, int id) {
        QWidget *search = nullptr;
        if (kind == SearchKind::Listings) {
            search = desk::common::findChildForm<desk::listings::TFormRicercaAnnunci>();
            EXPECT_TRUE(module->memTableAnnunci().locate(id));
        } else {
            search = desk::common::findChildForm<desk::requests::TFormRicercaRichieste>();
            EXPECT_TRUE(module->memTableRichieste().locate(id));
        }
        ASSERT_NE(search, nullptr);
        auto *button = search->findChild<QPushButton *>(QStringLiteral("ButtonAppuntamento"));
        ASSERT_TRUE(button && button->isEnabled());
        button->click();
        settle();
    };
    const auto fullList = [&](SearchKind kind) {
        (kind == SearchKind::Listings ? window->menu().ricercaAnnunci
                                      : window->menu().ricercaRichieste)
            ->trigger();
        settle();
    };
    const struct {
        SearchKind kind; // the search of the new appointment
        bool matchView;
        int matchedRecord; // of the other kind; 0: not saved yet
        int linkedListing;
        int linkedRequest;
    } cases[] = {
        {SearchKind::Listings, true, 0, listing, 0},
        {SearchKind::Listings, true, otherRequest, listing, otherRequest},
        {SearchKind::Listings, false, 0, listing, request},
        {SearchKind::Requests, true, 0, 0, request},
        {SearchKind::Requests, true, otherListing, otherListing, request},
        {SearchKind::Requests, false, 0, listing, request},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.kind == SearchKind::Listings ? "listing" : "request")
                     << " search, match view " << c.matchView << " of " << c.matchedRecord);
        // First an appointment of the other kind's record is prepared ...
        const SearchKind other =
            c.kind == SearchKind::Listings ? SearchKind::Requests : SearchKind::Listings;
        fullList(other);
        newAppointment(other, other == SearchKind::Listings ? listing : request);
        // ... then the search of this case makes its own.
        const int id = c.kind == SearchKind::Listings ? listing : request;
        if (c.matchView)
            window->commands().showMatchView(c.kind, c.matchedRecord, {id},
                                             QStringLiteral("Elenco incrociati"));
        else
            fullList(c.kind);
        settle();
        newAppointment(c.kind, id);
        auto *agenda = desk::common::findChildForm<TFormAppuntamenti>();
        ASSERT_NE(agenda, nullptr);
        EXPECT_EQ(agenda->linkedListingId(), c.linkedListing);
        EXPECT_EQ(agenda->linkedRequestId(), c.linkedRequest);
    }
    // The appointment made is stored with those links.
    window->commands().showMatchView(SearchKind::Listings, 0, {listing},
                                     QStringLiteral("Elenco Annunci incrociati su Richiesta"));
    settle();
    newAppointment(SearchKind::Listings, listing);
    auto *agenda = desk::common::findChildForm<TFormAppuntamenti>();
    agenda->findChild<QPushButton *>(QStringLiteral("ButtonCreaAppuntamento"))->click();
    settle();
    platform::db::Transaction t(window->database(), platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(tests::selectInt(t,
                               QStringLiteral("select count(*) from APPUNTAMENTI where "
                                              "ID_ANNUNCIO_IMMOBILE=? and "
                                              "coalesce(ID_RICHIESTA, 0)=0"),
                               {listing}),
              1);
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from APPUNTAMENTI")), 1);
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

// Regression: a reminder that fell due while the user typed in a listing's "Note" took the
// keyboard, and the next Enter pressed its "Conferma" with "Ricordamelo fra" clear: the
// reminder was switched off for good (AVVISO 0) and the note never got its line break.
TEST_F(AgendaMenuTest, AReminderDueWhileTheUserTypesInAnEditorLeavesItTheKeyboard)
{
    AgendaSchedule *schedule = AgendaSchedule::instance();
    const QDateTime now = QDateTime::currentDateTime();
    Appointment due;
    due.id = schedule->manager().newAppointmentId();
    due.start = now.addSecs(5 * 60);
    due.end = now.addSecs(3600);
    due.description = QStringLiteral("Visita");
    due.alarmEnabled = true;
    due.alarmAdvance = 15;
    schedule->store().setNewAppointmentLinks(0, 0);
    schedule->manager().insertAppointment(due, AgendaSchedule::scheduleName());

    int listing = 0;
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        listing = records.listing(records.client(QStringLiteral("ROSSI MARIO")));
        t.commit();
    }
    window->commands().editListing(listing);
    settle();
    auto *editor = desk::common::findChildForm<TFormInsVarAnnunci>();
    ASSERT_NE(editor, nullptr);
    auto *page = editor->findChild<QWidget *>(QStringLiteral("TabSheetNote"));
    ASSERT_NE(page, nullptr);
    for (QTabWidget *pages : editor->findChildren<QTabWidget *>()) {
        if (pages->indexOf(page) >= 0)
            pages->setCurrentWidget(page);
    }
    auto *note = page->findChild<QPlainTextEdit *>();
    ASSERT_NE(note, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    note->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), note);
    QTest::keyClicks(note, QStringLiteral("Chiamare"));

    // The next key goes where the user's keyboard goes: to the window that has the focus,
    // the reminder's once it is up and active.
    bool typed = false;
    QTimer::singleShot(0, window.get(), [&] {
        const auto reminder = [] {
            return qobject_cast<TFormScadenzaAppuntamento *>(QApplication::activeModalWidget());
        };
        if (TFormScadenzaAppuntamento *dialog = reminder()) {
            tests::runUntil(
                [&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); });
        }
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        if (TFormScadenzaAppuntamento *dialog = reminder())
            dialog->reject(); // one the Enter did not answer
        typed = true;
    });
    schedule->reminders().check();
    ASSERT_TRUE(tests::runUntil([&] { return typed; }));
    settle();

    EXPECT_EQ(note->toPlainText(), QStringLiteral("Chiamare\n"));
    platform::db::Transaction t(window->database(), platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(platform::db::selectValue(
                  t, QStringLiteral("select AVVISO from APPUNTAMENTI where ID=?"), {due.id})
                  .toInt(),
              1);
    t.commit();
}

} // namespace
