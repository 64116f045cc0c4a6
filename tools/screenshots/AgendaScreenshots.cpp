// Not a test: draws the agenda's three tabs inside the main window at its default size
// (1024 × 740), the toolbar's two-day strip and the reminder dialog, with a fresh copy of the
// shipped database and a few appointments around today, into PNG files of the folder given:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/agenda_screenshots docs/screenshots
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/BalloonHint.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/agenda/TFormScadenzaAppuntamento.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/QtPrompter.h"
#include "desk/requests/TFormNuovaRichiestaDaApptsuAnnuncio.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormMain.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/scheduler/ScheduleManager.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tools/screenshots/Shot.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiSubWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::settle;

// Links the request to three property types and one town, committed together at the end.
void requestTypesAndTowns(platform::db::Database &db, int requestId)
{
    platform::db::Transaction t(db);
    for (int type : {4, 5, 6})
        platform::db::executeStatement(
            t,
            QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA,ID_TIP_IMMOBILE) "
                           "values (?, ?)"),
            {requestId, type});
    platform::db::executeStatement(
        t, QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA,ID_COMUNE) values (?, ?)"),
        {requestId, 28001});
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    // Exit status 2 for wrong arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: agenda_screenshots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder and any missing parents; an existing folder is fine.
    QDir().mkpath(folder.path());

    tests::ProgramFolder program;
    program.installDatabase();
    desk::shell::StartResult start = tests::startedIn(program);
    platform::db::Database &database = *start.database;

    tests::AgendaRecords records(database);
    // An owner with phone and email, a buyer, a listing belonging to the owner, and a request
    // belonging to the buyer.
    const int owner = records.client(QStringLiteral("ROSSI MARIO"), QStringLiteral("055 123456"),
                                     QStringLiteral("rossi@example.invalid"));
    const int buyer = records.client(QStringLiteral("BIANCHI ANNA"), QStringLiteral("333 7654321"));
    const int listing = records.listing(owner, QStringLiteral("FI-0123"),
                                        QStringLiteral("Via Po 3"), QStringLiteral("Bar Centrale"));
    const int request = records.request(buyer);
    requestTypesAndTowns(database, request);
    const QDate today = QDate::currentDate();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: on a Thursday (4) this gives today minus 3
    // days, and on a Sunday today minus 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    auto at = [](const QDate &day, int hour, int minute = 0) {
        return QDateTime(day, QTime(hour, minute));
    };
    // `due` is kept to find this appointment in the schedule manager later; it is the one tied to
    // the listing and the request.
    const QString due =
        records.appointment(at(today, 9, 30), at(today, 10, 30),
                            QStringLiteral("Bar Centrale FI-0123 ROSSI MARIO 055 123456 "
                                           "BIANCHI ANNA 333 7654321"),
                            listing, request);
    records.appointment(at(today, 11), at(today, 12), QStringLiteral("Firma preliminare"));
    records.appointment(at(today, 15), at(today, 16, 30), QStringLiteral("Sopralluogo Via Po"));
    records.appointment(at(today.addDays(1), 10), at(today.addDays(1), 11),
                        QStringLiteral("Telefonare al notaio"));
    records.appointment(at(today.addDays(1), 14), at(today.addDays(1), 15),
                        QStringLiteral("Visita appartamento Via Verdi"));
    // Days 0, 2, 4 and 6 give Monday, Wednesday, Friday and Sunday of this week, each at 17:00.
    for (int day = 0; day < 7; day += 2)
        records.appointment(at(monday.addDays(day), 17), at(monday.addDays(day), 18),
                            QStringLiteral("Giro visite"));
    records.appointment(at(today.addDays(12), 9), at(today.addDays(12), 10),
                        QStringLiteral("Rogito"));
    // The strip scrolls to the next whole hour: one appointment there, whatever the time.
    const QDateTime next = QDateTime(today, QTime(QTime::currentTime().hour(), 0)).addSecs(3600);
    records.appointment(next, next.addSecs(3600), QStringLiteral("Chiamare ROSSI MARIO"));

    desk::shell::TFormMain window(std::move(start));
    window.createDataModule();
    window.move(0, 0);
    window.resize(1024, 740);
    window.show();
    settle(1500); // the strip's first tick

    // Each save is written before `&& ok`, so it always runs and a failed picture does not skip
    // the later ones.
    bool ok = save(window.grab(), folder.filePath(QStringLiteral("main-window-strip.png")));

    window.menu().consultazioneAgenda->trigger();
    settle(500);
    auto *agenda = desk::common::findChildForm<desk::agenda::TFormAppuntamenti>();
    // Exit status 1 when the agenda form did not open.
    if (!agenda)
        return 1;
    const char *names[] = {"agenda-day.png", "agenda-week.png", "agenda-month.png"};
    for (int tab = 0; tab < 3; ++tab) {
        // Tabs 0, 1 and 2 are paired with the names above in that order.
        agenda->setCurrentTab(desk::agenda::AgendaTab(tab));
        settle(500);
        ok = save(window.grab(), folder.filePath(QString::fromLatin1(names[tab]))) && ok;
    }
    // Back on the day tab for the steps that follow.
    agenda->setCurrentTab(desk::agenda::AgendaTab::Day);

    // The balloon a search leaves when it opens the agenda for a new appointment: a window of
    // its own, so the picture is taken from the screen.
    agenda->showNewAppointmentHint();
    settle(500);
    ok = tools::screenshots::saveFromScreen(
             window, folder.filePath(QStringLiteral("agenda-new-appointment.png"))) &&
         ok;
    // The balloon is hidden so it does not appear in the next pictures.
    agenda->balloonHint()->hideHint();

    // The listing is set before asking for a request from it; the form this opens is closed after
    // its picture is taken.
    agenda->setAppointmentListing(listing);
    agenda->newRequestFromListing();
    settle(500);
    ok = save(window.grab(), folder.filePath(QStringLiteral("request-from-listing.png"))) && ok;
    if (auto *form =
            desk::common::findChildForm<desk::requests::TFormNuovaRichiestaDaApptsuAnnuncio>())
        form->close();
    settle(500);

    desk::agenda::AgendaSchedule *schedule = desk::agenda::AgendaSchedule::instance();
    const platform::scheduler::Appointment *held = schedule->manager().find(due);
    // Exit status 1 when the appointment is not in the schedule.
    if (!held)
        return 1;
    // The timer is armed before alarm so that it fires inside the modal loop of the reminder
    // dialog. It grabs a 1024 × 740 area of the screen from its origin and rejects the dialog so
    // that alarm can return; if the active modal widget is not that dialog, the run fails.
    QTimer::singleShot(800, [&] {
        auto *dialog = qobject_cast<desk::agenda::TFormScadenzaAppuntamento *>(
            QApplication::activeModalWidget());
        if (dialog) {
            ok = save(dialog->screen()->grabWindow(0, 0, 0, 1024, 740),
                      folder.filePath(QStringLiteral("agenda-reminder.png"))) &&
                 ok;
            dialog->reject();
        } else {
            ok = false;
        }
    });
    // These are handed to alarm, and their values after the call are not read.
    int snooze = 5;
    bool dismiss = false;
    schedule->reminder().alarm(*held, snooze, dismiss);
    // Exit status 1 if any picture failed.
    return ok ? 0 : 1;
}
