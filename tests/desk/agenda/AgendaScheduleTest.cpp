// The program's schedule on a real database: the appointment store's batches, inserts, moves
// and deletions through the schedule manager, other seats' changes coming in with the
// reloads, and the reminder dialog with its answer written back.
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentText.h"
#include "desk/agenda/TFormScadenzaAppuntamento.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using desk::agenda::AgendaSchedule;
using desk::agenda::AppointmentReminder;
using desk::agenda::AppointmentText;
using desk::agenda::TFormScadenzaAppuntamento;
using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;
using platform::scheduler::Appointment;
using platform::scheduler::PostResult;
using tests::at;

// One APPUNTAMENTI row as read back. found stays false when no row has the ID, and alarm and
// advance stay -1, so a missing row cannot pass for a stored 0.
struct StoredRow {
    bool found = false;
    QVariant listingId;
    QVariant requestId;
    QDateTime start;
    QDateTime end;
    int alarm = -1;
    int advance = -1;
};

StoredRow storedRow(platform::db::Database &db, const QString &id)
{
    // A read-only transaction of its own, committed before returning, so every call starts fresh.
    Transaction t(db, TransactionMode::ReadOnly);
    Query q(t, QStringLiteral("select ID_ANNUNCIO_IMMOBILE,ID_RICHIESTA,INIZIO,FINE,AVVISO,"
                              "MINUTI_AVVISO from APPUNTAMENTI where ID=:ID"));
    q.bindText(QStringLiteral("ID"), id);
    q.execute();
    StoredRow row;
    // At most one row, since ID is matched exactly; with none, the defaults are returned.
    if (q.next()) {
        row.found = true;
        row.listingId = q.value(QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
        row.requestId = q.value(QStringLiteral("ID_RICHIESTA"));
        row.start = q.asTimestamp(QStringLiteral("INIZIO"));
        row.end = q.asTimestamp(QStringLiteral("FINE"));
        row.alarm = q.asInt(QStringLiteral("AVVISO"));
        row.advance = q.asInt(QStringLiteral("MINUTI_AVVISO"));
    }
    q.close();
    t.commit();
    return row;
}

void execute(platform::db::Database &db, const QString &sql, const QVariantList &values = {})
{
    // One statement in a transaction of its own, committed at once.
    Transaction t(db);
    platform::db::executeStatement(t, sql, values);
    t.commit();
}

// Looks for the reminder dialog every 10 ms until it is up, then hands it over. Each look
// queues the next with its own copy of the handler, so nothing holds itself alive.
void handleDialogOnceUp(std::function<void(TFormScadenzaAppuntamento *)> handle)
{
    // Only the topmost modal widget is checked: while some other modal window is on top, the
    // search goes on.
    auto *dialog = qobject_cast<TFormScadenzaAppuntamento *>(QApplication::activeModalWidget());
    if (!dialog) {
        // The handler is captured by value, so each queued look owns its own copy.
        QTimer::singleShot(10, [handle] { handleDialogOnceUp(handle); });
        return;
    }
    // The handler runs inside the dialog's own event loop, so it can click or reject to end the
    // dialog's exec.
    handle(dialog);
}

// Handles the next modal dialog once it is up.
void whenDialogShows(std::function<void(TFormScadenzaAppuntamento *)> handle)
{
    // A zero delay queues the first look until an event loop runs, which is the dialog's own once
    // alarm() opens it.
    QTimer::singleShot(0, [handle] { handleDialogOnceUp(handle); });
}

// Members are built in declaration order: m_db comes first because the others take its database.
// m_now is the schedule's clock, read through the lambda, so a test moves time by assigning it.
class AgendaScheduleTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::AgendaRecords m_records{m_db.db()};
    QDateTime m_now = at(QStringLiteral("2026-12-16 10:00"));
    AgendaSchedule m_schedule{m_db.db(), [this] { return m_now; }, nullptr};

    QStringList held() const
    {
        QStringList ids;
        // Collects descriptions, not IDs, sorted so the manager's order does not matter;
        // const_cast because manager() is non-const.
        for (const Appointment &a : const_cast<AgendaSchedule &>(m_schedule).manager().all())
            ids << a.description;
        ids.sort();
        return ids;
    }

    QString insert(const QString &start, const QString &end, int listingId = 0, int requestId = 0)
    {
        // The links are set on the store before the insert, which carries none itself. Every
        // appointment has its alarm on with 15 minutes advance: a 10:10 start less 15 gives 9:55,
        // already past on the 10:00 clock.
        m_schedule.store().setNewAppointmentLinks(listingId, requestId);
        Appointment a;
        a.id = m_schedule.manager().newAppointmentId();
        a.start = at(start);
        a.end = at(end);
        a.description = QStringLiteral("nuovo");
        a.alarmEnabled = true;
        a.alarmAdvance = 15;
        m_schedule.manager().insertAppointment(a, AgendaSchedule::scheduleName());
        return a.id;
    }
};

// The batch covers the clock's day and the next: it holds rows starting at or after midnight of
// the first day and ending before midnight after the second. A row starting 23:00 the day before,
// or ending 00:30 after the second day, is left out.
TEST_F(AgendaScheduleTest, BatchHoldsWhatStartsFromTheFirstDayAndEndsBeforeTheDayAfterTheLast)
{
    struct Case {
        const char *start;
        const char *end;
        bool loaded;
    };
    const Case cases[] = {
        {"2026-12-16 00:00", "2026-12-16 01:00", true},  // the first moment of the first day
        {"2026-12-17 18:00", "2026-12-17 19:00", true},  // evening of the end date
        {"2026-12-17 23:00", "2026-12-17 23:59", true},  // ends in the last minute
        {"2026-12-17 23:30", "2026-12-18 00:30", false}, // ends the day after
        {"2026-12-15 23:00", "2026-12-16 09:00", false}, // starts the day before
        {"2026-12-18 09:00", "2026-12-18 10:00", false}, // the day after tomorrow
    };
    QStringList expected;
    for (const Case &c : cases) {
        const QString name =
            QStringLiteral("%1 - %2").arg(QLatin1String(c.start), QLatin1String(c.end));
        // Written straight to the table, bypassing the schedule, so only the reload brings them
        // in.
        m_records.appointment(at(QLatin1String(c.start)), at(QLatin1String(c.end)), name);
        if (c.loaded)
            expected << name;
    }
    // The last second of the end date, with a fraction: still the end date.
    m_records.appointment(at(QStringLiteral("2026-12-17 23:00")),
                          QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 500)),
                          QStringLiteral("ultimo secondo"));
    expected << QStringLiteral("ultimo secondo");
    expected.sort();

    // The reload is the only step that loads the batch; held() then reads what it brought.
    m_schedule.reloadTodayAndTomorrow();
    EXPECT_EQ(held(), expected);
}

TEST_F(AgendaScheduleTest, LinksOfZeroAreStoredAsNullAndGivenLinksAsThemselves)
{
    const int client = m_records.client(QStringLiteral("Rossi Mario"));
    const int listing = m_records.listing(client, QStringLiteral("RIF-1"));
    const int request = m_records.request(client);

    // No links, so insert() passes 0 and 0, which must land as NULL.
    const QString free =
        insert(QStringLiteral("2026-12-16 11:00"), QStringLiteral("2026-12-16 12:00"));
    const QString linked = insert(QStringLiteral("2026-12-16 14:00"),
                                  QStringLiteral("2026-12-16 15:00"), listing, request);

    const StoredRow freeRow = storedRow(m_db.db(), free);
    ASSERT_TRUE(freeRow.found);
    EXPECT_TRUE(freeRow.listingId.isNull());
    EXPECT_TRUE(freeRow.requestId.isNull());
    // alarmEnabled true is stored as AVVISO 1, alarmAdvance as MINUTI_AVVISO.
    EXPECT_EQ(freeRow.alarm, 1);
    EXPECT_EQ(freeRow.advance, 15);
    const StoredRow linkedRow = storedRow(m_db.db(), linked);
    EXPECT_EQ(linkedRow.listingId.toInt(), listing);
    EXPECT_EQ(linkedRow.requestId.toInt(), request);
    // A successful insert leaves the appointment held by the manager.
    EXPECT_NE(m_schedule.manager().find(linked), nullptr);
}

// A failed insert used to leave a ghost in the views: the appointment is held only once stored.
TEST_F(AgendaScheduleTest, FailedInsertHoldsNoGhost)
{
    // Stored directly, then its ID is reused as the new appointment's key.
    const QString taken = m_records.appointment(at(QStringLiteral("2026-12-16 09:00")),
                                                at(QStringLiteral("2026-12-16 09:30")),
                                                QStringLiteral("già salvato"));
    Appointment a;
    a.id = taken; // the key is taken: the insert fails
    a.start = at(QStringLiteral("2026-12-16 16:00"));
    a.end = at(QStringLiteral("2026-12-16 17:00"));
    a.description = QStringLiteral("fantasma");
    EXPECT_THROW(m_schedule.manager().insertAppointment(a, AgendaSchedule::scheduleName()),
                 std::exception);
    EXPECT_EQ(m_schedule.manager().find(taken), nullptr);
    // Nothing is held at all: the row stored at the start was never loaded, since no reload ran.
    EXPECT_EQ(m_schedule.manager().count(), 0);
    // The store's transaction still works.
    const QString next =
        insert(QStringLiteral("2026-12-16 16:00"), QStringLiteral("2026-12-16 17:00"));
    EXPECT_TRUE(storedRow(m_db.db(), next).found);
}

TEST_F(AgendaScheduleTest, MovingChangesStartAndEndAndKeepsTheLinks)
{
    const int client = m_records.client(QStringLiteral("Rossi Mario"));
    const int listing = m_records.listing(client, QStringLiteral("RIF-1"));
    const int request = m_records.request(client);
    const QString id = insert(QStringLiteral("2026-12-16 11:00"),
                              QStringLiteral("2026-12-16 12:00"), listing, request);
    // The next insert links nothing: a move must not take these links either.
    m_schedule.store().setNewAppointmentLinks(0, 0);

    // A copy of the held appointment; only its times change before it is posted.
    Appointment moved = *m_schedule.manager().find(id);
    moved.start = at(QStringLiteral("2026-12-17 15:30"));
    moved.end = at(QStringLiteral("2026-12-17 17:00"));
    // The move is reported as stored, and both the row and the held copy carry the new times.
    EXPECT_EQ(m_schedule.manager().changeAppointment(moved), PostResult::Outcome::Stored);

    const StoredRow row = storedRow(m_db.db(), id);
    EXPECT_EQ(row.start, moved.start);
    EXPECT_EQ(row.end, moved.end);
    EXPECT_EQ(row.listingId.toInt(), listing);
    EXPECT_EQ(row.requestId.toInt(), request);
    EXPECT_EQ(m_schedule.manager().find(id)->start, moved.start);
}

// A deletion at another seat used to come back: the reminder's answer re-inserted the row.
TEST_F(AgendaScheduleTest, DeletedAtAnotherSeatIsDroppedAndNeverResurrected)
{
    const QString gone =
        insert(QStringLiteral("2026-12-16 10:10"), QStringLiteral("2026-12-16 11:00"));
    const QString moved =
        insert(QStringLiteral("2026-12-16 15:00"), QStringLiteral("2026-12-16 16:00"));
    // Both are held before the other seat's changes.
    m_schedule.reloadTodayAndTomorrow();
    ASSERT_EQ(m_schedule.manager().count(), 2);

    // A second connection stands for another seat; each of its statements is committed on its own.
    platform::db::Database seat;
    seat.open(m_db.db().settings());
    execute(seat, QStringLiteral("delete from APPUNTAMENTI where ID=?"), {gone});
    execute(
        seat, QStringLiteral("update APPUNTAMENTI set INIZIO=?, FINE=? where ID=?"),
        {at(QStringLiteral("2026-12-17 08:00")), at(QStringLiteral("2026-12-17 09:00")), moved});

    // Its reminder is due (10:10 less 15 minutes), yet no dialog opens and nothing is written.
    int snooze = 5;
    bool dismiss = false;
    const Appointment due = *m_schedule.manager().find(gone);
    // The alarm is given the held copy, which still exists; the test expects it dismissed, dropped
    // from the manager and not written back.
    m_schedule.reminder().alarm(due, snooze, dismiss);
    EXPECT_TRUE(dismiss);
    EXPECT_EQ(m_schedule.manager().find(gone), nullptr);
    EXPECT_FALSE(storedRow(m_db.db(), gone).found);

    // The reload takes the moved row at its new time, which is still inside the two-day window.
    m_schedule.reloadTodayAndTomorrow();
    EXPECT_EQ(m_schedule.manager().find(gone), nullptr);
    ASSERT_NE(m_schedule.manager().find(moved), nullptr);
    EXPECT_EQ(m_schedule.manager().find(moved)->start, at(QStringLiteral("2026-12-17 08:00")));

    // A refresh of one that vanished drops it too.
    execute(seat, QStringLiteral("delete from APPUNTAMENTI where ID=?"), {moved});
    // The refresh returns false for the vanished row and drops the held copy.
    EXPECT_FALSE(m_schedule.manager().refreshAppointment(moved));
    EXPECT_EQ(m_schedule.manager().find(moved), nullptr);
    EXPECT_FALSE(storedRow(m_db.db(), moved).found);
    seat.close();
}

TEST_F(AgendaScheduleTest, ReminderAnswerIsWrittenBack)
{
    struct Case {
        bool tick;
        int minutes;
        int alarm;
        int advance;
        bool dismiss;
    };
    // Unticked with 5 minutes stores AVVISO 0, advance 5 and dismisses; ticked with 10 stores
    // AVVISO 1, advance 10 and keeps the reminder. Either way snooze comes back as the minutes
    // typed.
    const Case cases[] = {{false, 5, 0, 5, true}, {true, 10, 1, 10, false}};
    for (const Case &c : cases) {
        const QString id =
            insert(QStringLiteral("2026-12-16 10:10"), QStringLiteral("2026-12-16 11:00"));
        // c is captured by value, since the handler runs later inside the dialog's loop.
        whenDialogShows([c](TFormScadenzaAppuntamento *dialog) {
            auto *remind = dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxRicorda"));
            auto *minutes = dialog->findChild<QSpinBox *>(QStringLiteral("EditRemainder"));
            // The minutes box starts disabled at 5 and is enabled only while the checkbox is
            // ticked.
            EXPECT_FALSE(minutes->isEnabled());
            EXPECT_EQ(minutes->value(), 5);
            remind->setChecked(c.tick);
            EXPECT_EQ(minutes->isEnabled(), c.tick);
            minutes->setValue(c.minutes);
            // The click answers the dialog; alarm() returns only after that.
            dialog->findChild<QPushButton *>(QStringLiteral("SXSkinButtonRichieste"))->click();
        });
        int snooze = 5;
        bool dismiss = false;
        m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
        const StoredRow row = storedRow(m_db.db(), id);
        EXPECT_EQ(row.alarm, c.alarm) << c.tick;
        EXPECT_EQ(row.advance, c.advance) << c.tick;
        EXPECT_EQ(dismiss, c.dismiss);
        EXPECT_EQ(snooze, c.minutes);
        // The closed dialog's appointment is no longer counted as open.
        EXPECT_TRUE(m_schedule.reminder().openReminders().isEmpty());
    }
}

// Regression: a reminder popped up over a modal window being typed in and took its keyboard.
TEST_F(AgendaScheduleTest, ReminderWaitsUntilAModalWindowHasClosed)
{
    const QString id =
        insert(QStringLiteral("2026-12-16 10:10"), QStringLiteral("2026-12-16 11:00"));
    int shown = 0;
    bool shownOverTheModal = false;
    QDialog typing;
    auto *edit = new QLineEdit(&typing);
    whenDialogShows([&](TFormScadenzaAppuntamento *dialog) {
        ++shown;
        shownOverTheModal = typing.isVisible();
        dialog->reject();
    });
    int snooze = 5;
    // dismiss starts true, so a false afterwards proves alarm() wrote it.
    bool dismiss = true;
    QWidget *focusBefore = nullptr;
    QWidget *focusAfter = nullptr;
    // Bound to typing, so it runs inside typing.exec() with that dialog modal when alarm() is
    // raised.
    QTimer::singleShot(0, &typing, [&] {
        edit->setFocus();
        focusBefore = QApplication::focusWidget();
        m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
        focusAfter = QApplication::focusWidget();
        // Accepting ends typing.exec() once alarm() has returned.
        typing.accept();
    });
    typing.exec();
    ASSERT_EQ(shown, 0) << "the reminder showed over the modal window";
    EXPECT_EQ(focusAfter, focusBefore);
    EXPECT_EQ(snooze, AppointmentReminder::kModalRetryMinutes);
    EXPECT_FALSE(dismiss);
    // Neither the alarm nor its advance was written while the reminder waited.
    EXPECT_EQ(storedRow(m_db.db(), id).alarm, 1);
    EXPECT_EQ(storedRow(m_db.db(), id).advance, 15);

    // Raised again once the modal window is gone, it shows.
    snooze = 5;
    m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(shownOverTheModal);
    // Rejecting the reminder dismisses it.
    EXPECT_TRUE(dismiss);
}

// Regression: a reminder that fell due while the user typed in another window took the
// keyboard, and the next Enter answered it with "Ricordamelo fra" clear (AVVISO 0). It waits
// for a pause in the typing, and once up takes no Enter in its first moment.
TEST_F(AgendaScheduleTest, ReminderWaitsForAPauseInTheTypingAndTakesNoEnterAtFirst)
{
    const QString id =
        insert(QStringLiteral("2026-12-16 10:10"), QStringLiteral("2026-12-16 11:00"));
    QWidget editor;
    auto *note = new QPlainTextEdit(&editor);
    editor.show();
    // The editor is active with the focus in the note, so the key clicks count as typing.
    QApplication::setActiveWindow(&editor);
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("Chiamare"));

    struct Case {
        int secondsSinceTheKeys;
        bool shows;
    };
    // The boundary is inclusive: a pause one second short of kTypingPauseSeconds still holds the
    // reminder back, while the exact pause lets it show. The showing case comes last because its
    // answer writes AVVISO 0, while the earlier cases expect 1.
    const Case cases[] = {{0, false},
                          {AppointmentReminder::kTypingPauseSeconds - 1, false},
                          {AppointmentReminder::kTypingPauseSeconds, true}};
    const QDateTime typedAt = m_now;
    for (const Case &c : cases) {
        // Moves the schedule's clock forward from the moment of the keys.
        m_now = typedAt.addSecs(c.secondsSinceTheKeys);
        bool looked = false;
        bool shown = false;
        bool openAfterAnEarlyEnter = false;
        // Once up: an Enter at once is no answer; one after the first moment is.
        QTimer::singleShot(0, [&] {
            looked = true;
            auto *dialog =
                qobject_cast<TFormScadenzaAppuntamento *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            // The first Enter comes within the grace period and leaves the dialog open.
            QTest::keyClick(keys, Qt::Key_Return);
            openAfterAnEarlyEnter = dialog->isVisible();
            // Advancing the clock by kGraceMs makes the second Enter an answer.
            m_now = m_now.addMSecs(TFormScadenzaAppuntamento::kGraceMs);
            QTest::keyClick(keys, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        int snooze = 5;
        bool dismiss = false;
        m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
        ASSERT_TRUE(tests::runUntil([&] { return looked; }));
        EXPECT_EQ(shown, c.shows) << c.secondsSinceTheKeys;
        if (c.shows) {
            EXPECT_TRUE(openAfterAnEarlyEnter);
            EXPECT_TRUE(dismiss) << "answered by the later Enter";
            // Answered by Enter with the box unticked, the alarm is stored off.
            EXPECT_EQ(storedRow(m_db.db(), id).alarm, 0);
        } else {
            // Held back, the reminder asks to be raised again after the modal retry time.
            EXPECT_EQ(snooze, AppointmentReminder::kModalRetryMinutes);
            EXPECT_FALSE(dismiss);
            EXPECT_EQ(storedRow(m_db.db(), id).alarm, 1);
        }
    }
}

TEST_F(AgendaScheduleTest, OneReminderDialogPerAppointment)
{
    const QString id =
        insert(QStringLiteral("2026-12-16 10:10"), QStringLiteral("2026-12-16 11:00"));
    const QString other =
        insert(QStringLiteral("2026-12-16 10:05"), QStringLiteral("2026-12-16 11:00"));
    int dialogs = 0;
    int otherSnooze = 7;
    bool otherDismiss = false;
    whenDialogShows([&](TFormScadenzaAppuntamento *first) {
        ++dialogs;
        // The alarm again while the first dialog is open: nothing for the same appointment,
        // its proposal untouched.
        int snooze = 5;
        bool dismiss = false;
        // A second alarm for the same appointment returns at once, leaving snooze and dismiss as
        // they were and stacking no dialog.
        m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
        EXPECT_EQ(snooze, 5);
        EXPECT_FALSE(dismiss);
        EXPECT_EQ(QApplication::activeModalWidget(), first);
        // Another appointment's opens on top.
        whenDialogShows([&](TFormScadenzaAppuntamento *second) {
            ++dialogs;
            EXPECT_NE(second, first);
            second->reject();
        });
        // This alarm runs the second dialog's loop inside the first one's; the handler rejects it,
        // so the call returns before the next line.
        m_schedule.reminder().alarm(*m_schedule.manager().find(other), otherSnooze, otherDismiss);
        // The other appointment's dialog is already closed, so only the first one's ID is left
        // open.
        EXPECT_EQ(m_schedule.reminder().openReminders(), QSet<QString>{id});
        first->reject();
    });
    int snooze = 5;
    bool dismiss = false;
    m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
    // One dialog per appointment, two in all; rejecting the second dismissed it.
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(otherDismiss);
    EXPECT_TRUE(m_schedule.reminder().openReminders().isEmpty());
}

TEST_F(AgendaScheduleTest, ReminderShowsTheListingAndTheRequest)
{
    const int owner = m_records.client(QStringLiteral("Rossi Mario"), QStringLiteral(" 049 111 "),
                                       QStringLiteral("rossi@example.invalid"));
    const int buyer = m_records.client(QStringLiteral("Bianchi Anna"));
    const int listing = m_records.listing(owner, QStringLiteral("RIF-7"));
    const int request = m_records.request(buyer);
    Transaction t(m_db.db());
    // Adds one type row for the request, so its description has a type to list.
    platform::db::executeStatement(
        t,
        QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA,ID_TIP_IMMOBILE) "
                       "values (?, 4)"),
        {request});
    t.commit();
    const QString id = insert(QStringLiteral("2026-12-16 10:10"),
                              QStringLiteral("2026-12-16 11:00"), listing, request);
    whenDialogShows([](TFormScadenzaAppuntamento *dialog) {
        EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("PanelAnnuncio"))->isHidden());
        EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("PanelRichiesta"))->isHidden());
        // The listing's client field joins name, phone and e-mail with single spaces; the phone is
        // stored with outer spaces and shown without them.
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("EditClienteAnnuncio"))->text(),
                  QStringLiteral("Rossi Mario 049 111 rossi@example.invalid"));
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("EditClienteRichiesta"))->text(),
                  QStringLiteral("Bianchi Anna"));
        const QString request =
            dialog->findChild<QPlainTextEdit *>(QStringLiteral("EditDescRichiesta"))->toPlainText();
        EXPECT_TRUE(request.startsWith(QStringLiteral("Richiesta di "))) << request.toStdString();
        // Ends with the last-modified time AgendaRecords::request writes, in day/month/year form
        // with seconds.
        EXPECT_TRUE(request.endsWith(QStringLiteral(" (U.M. 20/11/2026 09:15:00)")))
            << request.toStdString();
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("LabelAppuntamento"))->text(),
                  QStringLiteral("Appuntamento dalle 10.10 alle 11.00"));
        dialog->reject();
    });
    int snooze = 5;
    bool dismiss = false;
    m_schedule.reminder().alarm(*m_schedule.manager().find(id), snooze, dismiss);
    // Rejecting the dialog dismisses the reminder.
    EXPECT_TRUE(dismiss);
}

TEST(ReminderTextTest, RequestDescriptionShortensTypesAfterTwo)
{
    struct Case {
        QStringList types;
        const char *expected;
    };
    // ",ecc." follows as soon as there are two types, not only above two: two or three types both
    // give the same text, while a single type stands alone.
    const Case cases[] = {
        {{QStringLiteral("Appartamenti")}, "Richiesta di Appartamenti a Firenze (U.M. x)"},
        {{QStringLiteral("Appartamenti"), QStringLiteral("Ville")},
         "Richiesta di Appartamenti,Ville,ecc. a Firenze (U.M. x)"},
        {{QStringLiteral("Appartamenti"), QStringLiteral("Ville"), QStringLiteral("Attici")},
         "Richiesta di Appartamenti,Ville,ecc. a Firenze (U.M. x)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppointmentText::requestDescription(c.types, {QStringLiteral("Firenze")},
                                                      QStringLiteral("x")),
                  QString::fromUtf8(c.expected));
    // Towns are cut the same way: three towns keep the first two, followed by ",ecc.".
    EXPECT_EQ(AppointmentText::requestDescription(
                  {QStringLiteral("Ville")},
                  {QStringLiteral("Firenze"), QStringLiteral("Prato"), QStringLiteral("Pisa")},
                  QStringLiteral("x")),
              QStringLiteral("Richiesta di Ville a Firenze,Prato,ecc. (U.M. x)"));
}

} // namespace
