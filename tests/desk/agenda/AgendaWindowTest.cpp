// The agenda window: its date rules and texts, and the form offscreen on a real database
// creating and deleting appointments with their links, and the calendar's bold days.
#include "desk/agenda/AgendaNavigation.h"
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentText.h"
#include "desk/agenda/BalloonHint.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/scheduler/DayView.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using desk::agenda::AgendaNavigation;
using desk::agenda::AgendaSchedule;
using desk::agenda::AgendaTab;
using desk::agenda::AppointmentText;
using desk::agenda::TFormAppuntamenti;
using desk::common::Reply;
using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;
using tests::at;

// Each case steps one unit of the tab in the given direction. Month steps keep the day when it
// fits and otherwise fall to the last day of the shorter month: 31 January gives 28 February in
// 2026 and 29 February in the leap year 2028. Day and week steps cross the year's end: 29 December
// 2026 plus seven days is 5 January 2027.
TEST(AgendaNavigationTest, StepsByTheTab)
{
    // One navigation case: the start date, the tab whose unit is stepped, +1 forward or -1 back,
    // and the date expected.
    struct Case {
        QDate from;
        AgendaTab tab;
        int direction;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2026, 1, 31), AgendaTab::Month, 1, QDate(2026, 2, 28)},
        {QDate(2028, 1, 31), AgendaTab::Month, 1, QDate(2028, 2, 29)},
        {QDate(2026, 3, 31), AgendaTab::Month, -1, QDate(2026, 2, 28)},
        {QDate(2026, 12, 31), AgendaTab::Day, 1, QDate(2027, 1, 1)},
        {QDate(2027, 1, 1), AgendaTab::Day, -1, QDate(2026, 12, 31)},
        {QDate(2026, 12, 29), AgendaTab::Week, 1, QDate(2027, 1, 5)},
        {QDate(2026, 1, 5), AgendaTab::Week, -1, QDate(2025, 12, 29)},
    };
    // The message names the start date and the tab's integer value, so a failing row of the table
    // can be found.
    for (const Case &c : cases)
        EXPECT_EQ(AgendaNavigation::step(c.from, c.tab, c.direction), c.to)
            << c.from.toString(Qt::ISODate).toStdString() << " " << int(c.tab);
}

// The proposed end used to wrap past midnight, before the start.
TEST(AgendaNavigationTest, ProposedEndNeverWrapsPastMidnight)
{
    // One case: the current moment as text for at(), and the start and end the form should
    // propose.
    struct Case {
        const char *now;
        QTime start;
        QTime end;
    };
    // The start is the current time and the end is two hours later, cut at 23:59. At 21:59 the end
    // lands exactly on 23:59. At 22:30 it would reach 00:30 of the next day, so it is cut.
    const Case cases[] = {
        {"2026-12-16 10:25", QTime(10, 25), QTime(12, 25)},
        {"2026-12-16 21:59", QTime(21, 59), QTime(23, 59)},
        {"2026-12-16 22:30", QTime(22, 30), QTime(23, 59)},
        {"2026-12-16 23:50", QTime(23, 50), QTime(23, 59)},
    };
    for (const Case &c : cases) {
        const auto [start, end] = AgendaNavigation::proposedTimes(at(QLatin1String(c.now)));
        EXPECT_EQ(start, c.start) << c.now;
        EXPECT_EQ(end, c.end) << c.now;
        // For every case the proposed end is not before the proposed start, even after the cut.
        EXPECT_LE(start, end);
    }
}

// The week from Monday 29 December 2025 to Sunday 4 January 2026 spans two months and a year, so
// both months are named. The week of 5–11 January names its month once. A cell title is weekday,
// day and month, without the year.
TEST(AgendaTextTest, WeekTitlesNameTheMondayMonthOnlyWhenTheSundayIsInAnother)
{
    EXPECT_EQ(AppointmentText::weekTitle(QDate(2025, 12, 29)),
              QStringLiteral("Settimana dal 29 dicembre al 4 gennaio 2026"));
    EXPECT_EQ(AppointmentText::weekTitle(QDate(2026, 1, 5)),
              QStringLiteral("Settimana dal 5 al 11 gennaio 2026"));
    EXPECT_EQ(AppointmentText::weekCellTitle(QDate(2026, 1, 5)),
              QStringLiteral("lunedì 5 gennaio"));
}

TEST(AgendaTextTest, NewAppointmentDescriptionJoinsWithSingleBlanks)
{
    // The appointment's own text, the listing's text, the listing client's text, the request
    // client's text, and the joined result.
    struct Case {
        const char *own, *listing, *listingClient, *requestClient, *expected;
    };
    // Each part is trimmed and empty parts are skipped, so " Visita " and " RIF-7" join with
    // single blanks. When only the own text is given, it comes back alone.
    const Case cases[] = {
        {"", "Via Roma 1 RIF-7", "Rossi Mario 049", "Bianchi Anna",
         "Via Roma 1 RIF-7 Rossi Mario 049 Bianchi Anna"},
        {" Visita ", " RIF-7", "Rossi Mario", "", "Visita RIF-7 Rossi Mario"},
        {"Telefonare", "", "", "Bianchi Anna", "Telefonare Bianchi Anna"},
        {"Solo nota", "", "", "", "Solo nota"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppointmentText::newAppointmentDescription(
                      QString::fromUtf8(c.own), QString::fromUtf8(c.listing),
                      QString::fromUtf8(c.listingClient), QString::fromUtf8(c.requestClient)),
                  QString::fromUtf8(c.expected));
}

// Each test gets its own database, main window services, scripted prompter and record helper.
// Members are initialised in declaration order, so m_db exists before everything that reads
// m_db.db(), and m_records exists before the IDs made with it. The clock is fixed at 2026-12-16
// 10:00.
class AgendaWindowTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::AgendaRecords m_records{m_db.db()};
    QDateTime m_now = at(QStringLiteral("2026-12-16 10:00"));
    // The schedule asks the lambda for the time, so it sees m_now. The tests use its manager() to
    // check which appointments it holds over the same database.
    AgendaSchedule m_schedule{m_db.db(), [this] { return m_now; }, nullptr};

    int m_owner = m_records.client(QStringLiteral("Rossi Mario"), QStringLiteral("049 111"),
                                   QStringLiteral("rossi@example.invalid"));
    int m_buyer = m_records.client(QStringLiteral("Bianchi Anna"), QStringLiteral("333 1"));
    // The listing's last text is padded with blanks on purpose; the stored description in the
    // creation test shows it trimmed to "Bar Centrale".
    int m_listing = m_records.listing(m_owner, QStringLiteral("RIF-7"), QStringLiteral("Via Po"),
                                      QStringLiteral(" Bar Centrale "));
    int m_request = m_records.request(m_buyer);

    // Opens the agenda through openChildForm and shows it, so that visibility-dependent widget
    // state is real.
    TFormAppuntamenti *open()
    {
        auto *form = desk::common::openChildForm<TFormAppuntamenti>();
        form->show();
        return form;
    }
    // Looks up a child widget by object name; Qt's findChild gives nullptr when no child of that
    // type and name exists.
    template <typename W> static W *child(QWidget *form, const char *name)
    {
        return form->findChild<W *>(QLatin1String(name));
    }
    // DateTimePicker1 holds the day, DateTimePicker2 the start and DateTimePicker3 the end. The
    // start is set before the end because changing the start moves the end. Setting the end last
    // makes the given end win.
    void setTimes(TFormAppuntamenti *form, const QDate &day, QTime start, QTime end)
    {
        child<QDateEdit>(form, "DateTimePicker1")->setDate(day);
        child<QTimeEdit>(form, "DateTimePicker2")->setTime(start);
        child<QTimeEdit>(form, "DateTimePicker3")->setTime(end);
    }
    // One stored APPUNTAMENTI row. The links stay QVariant so that a null link can be told from a
    // number.
    struct Row {
        QString id, description;
        QVariant listing, request;
        QDateTime start, end;
    };
    // Reads every appointment ordered by INIZIO, inside a read-only transaction. The query is
    // closed and the transaction committed before the rows are returned.
    QList<Row> stored()
    {
        Transaction t(m_db.db(), TransactionMode::ReadOnly);
        Query q(t, QStringLiteral("select ID,DESCRIZIONE,ID_ANNUNCIO_IMMOBILE,ID_RICHIESTA,INIZIO,"
                                  "FINE from APPUNTAMENTI order by INIZIO"));
        q.execute();
        QList<Row> rows;
        while (q.next())
            rows << Row{q.asText(0), q.asText(1),      q.value(2),
                        q.value(3),  q.asTimestamp(4), q.asTimestamp(5)};
        q.close();
        t.commit();
        return rows;
    }
};

TEST_F(AgendaWindowTest, CreatingWithBothLinksStoresThemAndTheirTextsAndClearsTheBox)
{
    // At opening the form proposes 10:00–12:00 from m_now.
    TFormAppuntamenti *form = open();
    EXPECT_EQ(child<QTimeEdit>(form, "DateTimePicker2")->time(), QTime(10, 0));
    EXPECT_EQ(child<QTimeEdit>(form, "DateTimePicker3")->time(), QTime(12, 0));
    // Linking the listing fills the listing client's text and enables the new-from-listing button;
    // linking the request fills the request's client.
    form->setAppointmentListing(m_listing);
    form->setAppointmentRequest(m_request);
    EXPECT_TRUE(child<QToolButton>(form, "SpeedButtonNuovaDaAnnuncio")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(form, "EditClienteAnnuncio")->text(),
              QStringLiteral("Rossi Mario 049 111 rossi@example.invalid"));
    setTimes(form, QDate(2026, 12, 18), QTime(15, 0), QTime(16, 30));
    // The own description box is left empty, so the stored description is made only of the linked
    // texts.
    form->createAppointment();

    const QList<Row> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    // The trimmed listing text, the reference, the owner's client text and the buyer's client
    // text, each joined by one blank.
    EXPECT_EQ(rows[0].description,
              QStringLiteral("Bar Centrale RIF-7 Rossi Mario 049 111 rossi@example.invalid "
                             "Bianchi Anna 333 1"));
    EXPECT_EQ(rows[0].listing.toInt(), m_listing);
    EXPECT_EQ(rows[0].request.toInt(), m_request);
    EXPECT_EQ(rows[0].start, at(QStringLiteral("2026-12-18 15:00")));
    EXPECT_EQ(rows[0].end, at(QStringLiteral("2026-12-18 16:30")));
    // The schedule built over the same database finds the new appointment by its stored ID.
    EXPECT_NE(m_schedule.manager().find(rows[0].id), nullptr);

    // After a successful creation both links are reset to 0, the client texts are emptied and the
    // button is disabled again.
    EXPECT_EQ(form->linkedListingId(), 0);
    EXPECT_EQ(form->linkedRequestId(), 0);
    EXPECT_TRUE(child<QLineEdit>(form, "EditClienteAnnuncio")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(form, "EditClienteRichiesta")->text().isEmpty());
    EXPECT_FALSE(child<QToolButton>(form, "SpeedButtonNuovaDaAnnuncio")->isEnabled());
}

// Regression: the proposed end (start + 2 h) stayed where it was when the start changed.
TEST_F(AgendaWindowTest, TheEndFollowsAChangedStartKeepingItsSpan)
{
    // The cases run in order on one form, so each row starts from the times the previous row left.
    TFormAppuntamenti *form = open();
    auto *start = child<QTimeEdit>(form, "DateTimePicker2");
    auto *end = child<QTimeEdit>(form, "DateTimePicker3");
    // "what" labels the row, "field" names the time edit that is changed (null changes nothing),
    // "to" is its new time, and the last two are the expected start and end.
    struct Case {
        const char *what;
        const char *field; // the one changed
        QTime to;
        QTime start, end;
    };
    // After the end is shortened to 14:30–15:00, the form keeps a 30-minute span: a 9:15 start
    // gives 9:45. A 23:45 start is cut at 23:59. The following 8:00 start still gets 8:30, so the
    // remembered span is the chosen 30 minutes, not the 14 left by the cut.
    const Case cases[] = {
        {"proposed", nullptr, {}, QTime(10, 0), QTime(12, 0)},
        {"a later start", "DateTimePicker2", QTime(14, 30), QTime(14, 30), QTime(16, 30)},
        {"a shorter span", "DateTimePicker3", QTime(15, 0), QTime(14, 30), QTime(15, 0)},
        {"the span kept", "DateTimePicker2", QTime(9, 15), QTime(9, 15), QTime(9, 45)},
        {"never past midnight", "DateTimePicker2", QTime(23, 45), QTime(23, 45), QTime(23, 59)},
        {"the span after the cut", "DateTimePicker2", QTime(8, 0), QTime(8, 0), QTime(8, 30)},
    };
    for (const Case &c : cases) {
        // Only a named field is changed; the first row just checks the proposed times.
        if (c.field)
            child<QTimeEdit>(form, c.field)->setTime(c.to);
        // The times are compared as text so that a failure prints readable values.
        EXPECT_EQ(start->time().toString().toStdString(), c.start.toString().toStdString())
            << c.what;
        EXPECT_EQ(end->time().toString().toStdString(), c.end.toString().toStdString()) << c.what;
    }
}

// Regression: the searches' balloon "Il nuovo appuntamento è pronto…" lay over "Ora Inizio" and
// "Ora Fine" for its 30 seconds.
TEST_F(AgendaWindowTest, TheNewAppointmentBalloonLeavesTheDateAndTimesInView)
{
    TFormAppuntamenti *form = open();
    QWidget *window = form->window();
    // The window gets a fixed size and must be exposed on screen, so that the geometry of the
    // balloon and the fields is real.
    window->resize(1024, 740);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    form->showNewAppointmentHint();
    ASSERT_TRUE(form->balloonHint()->isShown());
    // frameGeometry gives the balloon's place in global coordinates, so each field's rectangle is
    // mapped to global coordinates before the two are compared.
    const QRect balloon = form->balloonHint()->frameGeometry();
    for (const char *name : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3"}) {
        auto *field = child<QWidget>(form, name);
        const QRect place(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_FALSE(balloon.intersects(place)) << name;
    }
    // The hint is hidden so that it does not outlive the test's form.
    form->balloonHint()->hideHint();
}

// An appointment that ended before it started used to be stored as it was.
TEST_F(AgendaWindowTest, EndBeforeStartIsRefusedAndTheBoxKeepsItsInputs)
{
    TFormAppuntamenti *form = open();
    form->setAppointmentListing(m_listing);
    child<QPlainTextEdit>(form, "EditDescrizione")->setPlainText(QStringLiteral("Visita"));
    // The end, 14:00, is before the start, 15:00.
    setTimes(form, QDate(2026, 12, 18), QTime(15, 0), QTime(14, 0));
    form->createAppointment();
    // Exactly one message, with the error icon, refuses the appointment. Nothing reaches the table
    // or the schedule.
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.last().icon, desk::common::MessageIcon::Error);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(m_schedule.manager().count(), 0);
    // The refused box keeps its listing link and its description, so the user can correct the
    // times and create the appointment again.
    EXPECT_EQ(form->linkedListingId(), m_listing);
    EXPECT_EQ(child<QPlainTextEdit>(form, "EditDescrizione")->toPlainText(),
              QStringLiteral("Visita"));
}

TEST_F(AgendaWindowTest, DeletionAsksAndNoChangesNothing)
{
    // The appointment is written straight to the database with both links, before the form opens.
    const QString id = m_records.appointment(at(QStringLiteral("2026-12-16 11:00")),
                                             at(QStringLiteral("2026-12-16 12:00")),
                                             QStringLiteral("Visita"), m_listing, m_request);
    TFormAppuntamenti *form = open();
    // Selecting the appointment in the day view makes it the deletable one, loads both its links
    // and enables the delete button.
    form->dayView()->selectAppointment(id);
    ASSERT_EQ(form->deletableAppointment(), id);
    EXPECT_EQ(form->linkedListingId(), m_listing);
    EXPECT_EQ(form->linkedRequestId(), m_request);
    EXPECT_TRUE(child<QPushButton>(form, "ButtonEliminaAppt")->isEnabled());

    // The scripted prompter answers the confirmation with No. The call returns false, and the row
    // and the selection stay.
    m_prompter.queueReply(Reply::No);
    EXPECT_FALSE(form->deleteAppointment());
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Conferma l'Eliminazione dell'Appuntamento selezionato?"));
    // The confirmation's default answer is No, so just confirming the prompt does not delete.
    EXPECT_EQ(m_prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(form->deletableAppointment(), id);

    // With Yes the call returns true. The row leaves the table and the schedule, the selection is
    // cleared, the button is disabled and the listing link is reset.
    m_prompter.queueReply(Reply::Yes);
    EXPECT_TRUE(form->deleteAppointment());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(m_schedule.manager().find(id), nullptr);
    EXPECT_TRUE(form->deletableAppointment().isEmpty());
    EXPECT_FALSE(child<QPushButton>(form, "ButtonEliminaAppt")->isEnabled());
    EXPECT_EQ(form->linkedListingId(), 0);
}

// The bold days used to stay as they were when the form opened.
TEST_F(AgendaWindowTest, BoldDaysFollowCreationsAndDeletions)
{
    // An appointment on 31 December already exists when the form opens, so the month shows 31 in
    // bold.
    m_records.appointment(at(QStringLiteral("2026-12-31 18:00")),
                          at(QStringLiteral("2026-12-31 23:59")), QStringLiteral("Ultimo"));
    TFormAppuntamenti *form = open();
    EXPECT_EQ(form->boldDays(), QList<int>{31});

    setTimes(form, QDate(2026, 12, 9), QTime(9, 0), QTime(10, 0));
    form->createAppointment();
    // Creating an appointment on the 9th adds 9 to the bold days, listed in ascending order.
    EXPECT_EQ(form->boldDays(), (QList<int>{9, 31}));

    // stored() orders by start, so the first row is the new appointment of the 9th, not the one of
    // the 31st.
    const QString id = stored().front().id;
    // The day view is moved to the 9th first, so that the appointment can be selected there.
    form->showDay(QDate(2026, 12, 9));
    form->dayView()->selectAppointment(id);
    m_prompter.queueReply(Reply::Yes);
    ASSERT_TRUE(form->deleteAppointment());
    EXPECT_EQ(form->boldDays(), QList<int>{31});
}

TEST_F(AgendaWindowTest, ArrowsStepByTheTabAndTodayComesBack)
{
    // From 31 January on the month tab, one step forward lands on 28 February. The calendar, the
    // date picker and the day view all follow it.
    TFormAppuntamenti *form = open();
    form->showDay(QDate(2026, 1, 31));
    form->setCurrentTab(AgendaTab::Month);
    form->stepDate(1);
    EXPECT_EQ(form->calendarDate(), QDate(2026, 2, 28));
    EXPECT_EQ(child<QDateEdit>(form, "DateTimePicker1")->date(), QDate(2026, 2, 28));
    EXPECT_EQ(form->dayView()->date(), QDate(2026, 2, 28));
    form->setCurrentTab(AgendaTab::Week);
    // On the week tab one step back from 28 February gives 21 February.
    form->stepDate(-1);
    EXPECT_EQ(form->calendarDate(), QDate(2026, 2, 21));
    // Today comes from the fixture's clock, m_now.
    form->goToday();
    EXPECT_EQ(form->calendarDate(), QDate(2026, 12, 16));
}

} // namespace
