// The day, week and month views offscreen, driven with the mouse: selections, the drag that
// moves and resizes an appointment through the move handler, and the glance views' days and
// lines.
#include "platform/scheduler/DayView.h"
#include "platform/scheduler/MonthView.h"
#include "platform/scheduler/ScheduleManager.h"
#include "platform/scheduler/WeekView.h"
#include "tests/platform/scheduler/MemoryStore.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::scheduler::Appointment;
using platform::scheduler::DayView;
using platform::scheduler::MonthView;
using platform::scheduler::ScheduleManager;
using platform::scheduler::WeekView;
using tests::appointment;

const QString kSchedule = QStringLiteral("Appuntamenti");
// 5 January 2026 is a Monday, the first day of the week the fixture rows fall in.
const QDate kMonday(2026, 1, 5);

class SchedulerViewsTest : public ::testing::Test {
protected:
    tests::MemoryStore store;
    ScheduleManager manager{store};

    // The rows go straight into the store, so each view must load them through the manager. A and
    // B are on Monday, and C is on Wednesday with a description of two lines.
    void SetUp() override
    {
        const Appointment rows[] = {
            appointment("A", "2026-01-05 10:00", "2026-01-05 11:00", "Visita"),
            appointment("B", "2026-01-05 15:00", "2026-01-05 15:30", "Firma"),
            appointment("C", "2026-01-07 09:00", "2026-01-07 09:30", "Telefonata\nseconda riga"),
        };
        for (const Appointment &a : rows)
            store.rows.insert(a.id, a);
    }

    // Builds a view of `days` columns starting on Monday. It is shown at 600 by 500 and waited on
    // until it is exposed, so cell and appointment rects have their laid-out sizes.
    std::unique_ptr<DayView> dayView(int days)
    {
        auto view = std::make_unique<DayView>();
        view->setManager(&manager);
        view->setScheduleName(kSchedule);
        view->setDays(days);
        view->setDate(kMonday);
        view->resize(600, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    // A press, a single move with the left button held, then a release: enough for the view to see
    // a drag from `from` to `to`.
    static void drag(QWidget *target, QPoint from, QPoint to)
    {
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    }
};

TEST_F(SchedulerViewsTest, DayViewLoadsItsDaysShowsPrimeTimeAndSelects)
{
    auto view = dayView(1);
    // Showing the view made it load its one day.
    EXPECT_TRUE(
        store.calls.contains(QStringLiteral("loadBatch Appuntamenti 2026-01-05 2026-01-05")));
    EXPECT_EQ(view->headerText(kMonday), QStringLiteral("lunedì 5 gennaio 2026"));
    // Prime time runs from the 09:00 row up to, but not including, the 19:00 row.
    EXPECT_FALSE(view->isPrimeTime(view->rows().rowOf(QTime(8, 30))));
    EXPECT_TRUE(view->isPrimeTime(view->rows().rowOf(QTime(9, 0))));
    EXPECT_TRUE(view->isPrimeTime(view->rows().rowOf(QTime(18, 30))));
    EXPECT_FALSE(view->isPrimeTime(view->rows().rowOf(QTime(19, 0))));

    view->scrollToRow(view->rows().rowOf(QTime(9, 0)));
    // The 09:00 row, scrolled to the top, is row 18.
    EXPECT_EQ(view->topRow(), 18);
    QSignalSpy selected(view.get(), &DayView::selectedAppointmentChanged);
    QSignalSpy clicked(view.get(), &DayView::clicked);
    const QRect block = view->appointmentRect("A");
    ASSERT_FALSE(block.isNull());
    // A click inside A's block selects A and emits each signal once.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, block.center());
    EXPECT_EQ(view->selectedAppointment(), QStringLiteral("A"));
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(clicked.size(), 1);

    // A drag over empty cells selects a span of rows and no appointment.
    const int r1130 = view->rows().rowOf(QTime(11, 30));
    const int r1230 = view->rows().rowOf(QTime(12, 30));
    // Dragging from the 11:30 cell to the 12:30 cell takes both rows whole, so the span ends at
    // 13:00, where the 12:30 row ends. The selection leaves A, which emits a second selection
    // signal.
    drag(view->viewport(), view->cellRect(kMonday, r1130).center(),
         view->cellRect(kMonday, r1230).center());
    EXPECT_TRUE(view->selectedAppointment().isEmpty());
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(view->spanStart(), QDateTime(kMonday, QTime(11, 30)));
    EXPECT_EQ(view->spanEnd(), QDateTime(kMonday, QTime(13, 0)));
    // The drag counts as a second click.
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(SchedulerViewsTest, DragMovesAndResizesThroughTheHandler)
{
    auto view = dayView(2);
    QList<Appointment> moved;
    // The handler records each move and stores it through the manager, so the store sees the
    // result.
    view->setMoveHandler([&](const Appointment &a) {
        moved << a;
        manager.changeAppointment(a);
    });
    view->scrollToRow(view->rows().rowOf(QTime(9, 0)));

    // One hour down and one day to the right.
    const QRect block = view->appointmentRect("A");
    // The offset is one column's width across and two rows, one hour, down. A is 10:00 to 11:00 on
    // Monday, so it lands on Tuesday from 11:00 to 12:00 with its length kept.
    const QPoint to = block.center() + QPoint(view->cellRect(kMonday.addDays(1), 0).left() -
                                                  view->cellRect(kMonday, 0).left(),
                                              2 * view->rowHeight());
    drag(view->viewport(), block.center(), to);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0].start, QDateTime(kMonday.addDays(1), QTime(11, 0)));
    EXPECT_EQ(moved[0].end, QDateTime(kMonday.addDays(1), QTime(12, 0)));
    EXPECT_EQ(store.rows["A"].start, moved[0].start);

    // The lower edge: half an hour longer.
    const QRect b = view->appointmentRect("B");
    // Pressing one pixel above B's bottom edge grabs that edge, and moving one row down adds 30
    // minutes. B's end goes from 15:30 to 16:00 while its start stays.
    drag(view->viewport(), QPoint(b.center().x(), b.bottom() - 1),
         QPoint(b.center().x(), b.bottom() - 1 + view->rowHeight()));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[1].id, QStringLiteral("B"));
    EXPECT_EQ(moved[1].start, QDateTime(kMonday, QTime(15, 0)));
    EXPECT_EQ(moved[1].end, QDateTime(kMonday, QTime(16, 0)));
}

TEST_F(SchedulerViewsTest, WithoutAHandlerTheViewOnlySelects)
{
    auto view = dayView(2);
    view->scrollToRow(view->rows().rowOf(QTime(9, 0)));
    const QRect block = view->appointmentRect("A");
    drag(view->viewport(), block.center(), block.center() + QPoint(0, 3 * view->rowHeight()));
    // Three rows down with no handler posts nothing to the store, and A stays selected.
    EXPECT_EQ(store.calls.filter(QStringLiteral("post")).size(), 0);
    EXPECT_EQ(view->selectedAppointment(), QStringLiteral("A"));
}

TEST_F(SchedulerViewsTest, DateChangeIsAnnouncedAndKeepsTheSelection)
{
    auto view = dayView(1);
    view->selectAppointment("A");
    QSignalSpy changing(view.get(), &DayView::dateChanging);
    QSignalSpy changed(view.get(), &DayView::dateChanged);
    // Moving to Wednesday announces the old and new dates, then the change, and keeps A selected.
    // A is no longer drawn on that day, while C is.
    view->setDate(kMonday.addDays(2));
    ASSERT_EQ(changing.size(), 1);
    EXPECT_EQ(changing.front().at(0).toDate(), kMonday);
    EXPECT_EQ(changing.front().at(1).toDate(), kMonday.addDays(2));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(view->selectedAppointment(), QStringLiteral("A"));
    EXPECT_TRUE(view->appointmentRect("A").isNull());
    EXPECT_FALSE(view->appointmentRect("C").isNull());
    // An appointment the manager drops is no longer selected.
    view->setDate(kMonday);
    QSignalSpy selected(view.get(), &DayView::selectedAppointmentChanged);
    manager.dropAppointment("A");
    EXPECT_TRUE(view->selectedAppointment().isEmpty());
    EXPECT_EQ(selected.size(), 1);
}

TEST_F(SchedulerViewsTest, WeekViewShowsMondayToSundayWithLines)
{
    WeekView view;
    view.setManager(&manager);
    view.setScheduleName(kSchedule);
    // Thursday 8 January shows the week from Monday 5 to Sunday 11, and that whole week is loaded
    // in one batch.
    view.setDisplayDate(QDate(2026, 1, 8));
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.firstDate(), kMonday);
    EXPECT_EQ(view.lastDate(), QDate(2026, 1, 11));
    EXPECT_EQ(store.calls.back(), QStringLiteral("loadBatch Appuntamenti 2026-01-05 2026-01-11"));
    // Tuesday's cell starts to the right of Monday's, and Sunday's cell shares Monday's top edge.
    EXPECT_LT(view.cellRect(kMonday).left(), view.cellRect(kMonday.addDays(1)).left());
    EXPECT_EQ(view.cellRect(kMonday).top(), view.cellRect(kMonday.addDays(6)).top());
    // Monday holds two lines, A and B.
    EXPECT_EQ(view.lines(kMonday).size(), 2);
    EXPECT_EQ(view.cellTitle(kMonday), QStringLiteral("lunedì 5 gennaio"));

    QSignalSpy selection(&view, &WeekView::selectionChanged);
    QSignalSpy lineDouble(&view, &WeekView::lineDoubleClicked);
    QSignalSpy doubleClick(&view, &WeekView::doubleClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.cellRect(QDate(2026, 1, 7)).center());
    EXPECT_EQ(view.selectedDates(), QList<QDate>({QDate(2026, 1, 7)}));
    EXPECT_EQ(selection.size(), 1);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.lineRect(QDate(2026, 1, 7), 0).center());
    ASSERT_EQ(lineDouble.size(), 1);
    EXPECT_EQ(lineDouble.front().front().toString(), QStringLiteral("C"));
    // Saturday 10 has no lines, so a double click there emits the cell's signal instead.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.cellRect(QDate(2026, 1, 10)).center());
    EXPECT_EQ(doubleClick.size(), 1);
}

// Regression: the week's day headings were cut after a few letters ("lunedì 14 dice…"); they
// go on more lines, broken between words, and the appointment lines start below them.
TEST_F(SchedulerViewsTest, WeekDayHeadingsFitTheirCellsOnMoreLines)
{
    WeekView view;
    view.setManager(&manager);
    view.setScheduleName(kSchedule);
    // 16 December 2026 gives the week of 14 to 20 December, and at both widths every heading must
    // wrap.
    view.setDisplayDate(QDate(2026, 12, 16));
    for (int width : {700, 560}) {
        view.resize(width, 400);
        for (QDate day = view.firstDate(); day <= view.lastDate(); day = day.addDays(1)) {
            const QStringList lines = view.cellTitleLines(day);
            // Joining the lines with spaces gives back the title, so breaks fall only between
            // words and nothing is cut. Each line must also fit the cell width less 6 pixels.
            EXPECT_EQ(lines.join(QLatin1Char(' ')), view.cellTitle(day)) << width;
            EXPECT_GT(lines.size(), 1) << width;
            for (const QString &line : lines)
                EXPECT_LE(view.fontMetrics().horizontalAdvance(line),
                          view.cellRect(day).width() - 6)
                    << width << " " << line.toStdString();
        }
    }
    // The lines of a day lie below its heading's lines.
    view.setDisplayDate(kMonday);
    const QRect first = view.lineRect(kMonday, 0);
    ASSERT_FALSE(first.isNull());
    // Monday's first appointment line starts no higher than the end of the heading's lines, each
    // of which is one font height tall.
    EXPECT_GE(first.top(), view.cellRect(kMonday).top() +
                               view.cellTitleLines(kMonday).size() * view.fontMetrics().height());
}

TEST_F(SchedulerViewsTest, MonthViewShowsSixWeeksFromTheMondayBeforeTheFirst)
{
    MonthView view;
    view.setManager(&manager);
    view.setScheduleName(kSchedule);
    view.setDisplayDate(QDate(2026, 1, 20));
    view.resize(700, 500);
    // 1 January 2026 is a Thursday, so the grid starts on Monday 29 December. Six weeks make 42
    // days, ending on Sunday 8 February.
    EXPECT_EQ(view.firstDate(), QDate(2025, 12, 29));
    EXPECT_EQ(view.lastDate(), QDate(2026, 2, 8));
    EXPECT_EQ(view.title(), QStringLiteral("gennaio 2026"));
    // C, on Wednesday 7 January, is the first line of that day.
    EXPECT_EQ(view.lines(QDate(2026, 1, 7)).front().id, QStringLiteral("C"));
    // A formatter given the first and last dates replaces the default month title.
    view.setTitleFormatter([](const QDate &first, const QDate &last) {
        return first.toString(Qt::ISODate) + QLatin1Char('/') + last.toString(Qt::ISODate);
    });
    EXPECT_EQ(view.title(), QStringLiteral("2025-12-29/2026-02-08"));
}

} // namespace
