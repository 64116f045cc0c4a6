// The schedule manager over a store in memory: IDs, batches and their merging of changes made
// elsewhere, changes through the store first, and the signals the views repaint on.
#include "platform/scheduler/ScheduleManager.h"
#include "platform/scheduler/AppointmentId.h"
#include "platform/scheduler/DayLayout.h"
#include "platform/scheduler/TimeRows.h"
#include "tests/platform/scheduler/MemoryStore.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using platform::scheduler::Appointment;
using platform::scheduler::AppointmentId;
using platform::scheduler::DayLayout;
using platform::scheduler::PostResult;
using platform::scheduler::ScheduleManager;
using platform::scheduler::TimeRows;
using tests::appointment;

// The schedule name, which is also passed to the store as the batch name.
const QString kSchedule = QStringLiteral("Appuntamenti");

TEST(AppointmentIdTest, IsTheDayNumberWithTheSeparatorAndFiveLettersFromAToY)
{
    // `random` replays `draws` in order and checks that it is always asked for a number below 25.
    // The draws 0, 24, 12, 1 and 23 become the letters A, Y, M, B and X.
    int next = 0;
    const int draws[] = {0, 24, 12, 1, 23};
    const auto random = [&](int bound) {
        EXPECT_EQ(bound, 25);
        return draws[next++];
    };
    // 1 January 2026 is day 46023 since 30 December 1899; 18:00 is three quarters of it.
    EXPECT_EQ(AppointmentId::make(QDateTime(QDate(2026, 1, 1), QTime(18, 0)), u',', random),
              QStringLiteral("46023,75AYMBX"));
    // Rewound so the second ID gets the same letters. At midnight the day fraction is zero, so
    // neither the separator nor any decimals appear.
    next = 0;
    EXPECT_EQ(AppointmentId::make(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), u'.', random),
              QStringLiteral("46023AYMBX"));
    // 06:00 on day zero is a quarter of a day.
    EXPECT_DOUBLE_EQ(AppointmentId::dayNumber(QDateTime(QDate(1899, 12, 30), QTime(6, 0))), 0.25);

    // Fifteen significant digits at most: a moment of the day with many decimals.
    const QString id = AppointmentId::make(QDateTime(QDate(2026, 3, 5), QTime(10, 17, 23, 456)));
    // Everything before the five letters is the day number, and its digits are counted here.
    const QString number = id.left(id.size() - 5);
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    EXPECT_LE(digits.size(), 15) << id.toStdString();
    for (const QChar letter : id.right(5))
        EXPECT_TRUE(letter >= u'A' && letter <= u'Y') << id.toStdString();
}

TEST(TimeRowsTest, FirstWholeHourNotBeforeATime)
{
    // Rows are 30 minutes long, so a day has 48 and row 16 starts at 08:00. A time past a whole
    // hour moves on to the next one: 08:01 and 08:59 both give row 18, which is 09:00. After 23:00
    // no whole hour is left, so the result is -1.
    const TimeRows rows(30);
    const struct {
        QTime time;
        int row;
    } cases[] = {
        {QTime(0, 0), 0},   {QTime(8, 0), 16},  {QTime(8, 1), 18},  {QTime(8, 59), 18},
        {QTime(9, 30), 20}, {QTime(23, 0), 46}, {QTime(23, 1), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows.firstWholeHourNotBefore(c.time), c.row) << c.time.toString().toStdString();
    EXPECT_EQ(rows.count(), 48);
    EXPECT_EQ(rows.start(19), QTime(9, 30));
    EXPECT_EQ(rows.end(19), QTime(10, 0));
    // The last row ends at the last minute a time of day holds, never at 00:00.
    EXPECT_EQ(rows.end(47), QTime(23, 59));
    // 09:45 lies inside row 19, which runs from 09:30 to 10:00.
    EXPECT_EQ(rows.rowOf(QTime(9, 45)), 19);
    // A granularity of 7 comes back as 30.
    EXPECT_EQ(TimeRows(7).granularity(), 30);
}

TEST(DayLayoutTest, OverlappingSpansShareLanes)
{
    // 9-10 and 9:30-11 overlap; 10:30-12 overlaps the second only and takes the free first
    // lane; 13-14 stands alone.
    const QList<DayLayout::Span> spans = {{540, 600}, {570, 660}, {630, 720}, {780, 840}};
    const QList<DayLayout::Placement> placed = DayLayout::arrange(spans);
    ASSERT_EQ(placed.size(), 4);
    EXPECT_EQ(placed[0].lane, 0);
    EXPECT_EQ(placed[1].lane, 1);
    EXPECT_EQ(placed[2].lane, 0);
    // The first three spans form one group, and each reports two lanes. This includes the third,
    // which overlaps only the second.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(placed[i].lanes, 2) << i;
    EXPECT_EQ(placed[3].lane, 0);
    EXPECT_EQ(placed[3].lanes, 1);
    // Touching spans do not overlap.
    const QList<DayLayout::Placement> touching = DayLayout::arrange({{540, 600}, {600, 660}});
    EXPECT_EQ(touching[1].lane, 0);
    EXPECT_EQ(touching[1].lanes, 1);
}

class ScheduleManagerTest : public ::testing::Test {
protected:
    tests::MemoryStore store;
    // The clock is fixed at 1 January 2026, 09:00, so new IDs begin with that day's number, 46023.
    ScheduleManager manager{store, [] { return QDateTime(QDate(2026, 1, 1), QTime(9, 0)); }};

    // Writes straight to the store, as another seat would, without the manager knowing.
    void addRow(const Appointment &a) { store.rows.insert(a.id, a); }
};

TEST_F(ScheduleManagerTest, LoadsADayOnceAndTheBatchNameIsTheSchedule)
{
    addRow(appointment("A", "2026-01-05 09:00", "2026-01-05 10:00", "uno"));
    addRow(appointment("B", "2026-01-06 09:00", "2026-01-06 10:00", "due"));
    manager.ensureLoaded(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 5));
    // Asking for the same day again does not reach the store.
    manager.ensureLoaded(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 5));
    EXPECT_EQ(store.calls, QStringList({"loadBatch Appuntamenti 2026-01-05 2026-01-05"}));
    ASSERT_NE(manager.find("A"), nullptr);
    EXPECT_EQ(manager.find("B"), nullptr);
    EXPECT_EQ(manager.schedulesOf("A"), QStringList({kSchedule}));
    // A range with one day not loaded yet is loaded whole.
    manager.ensureLoaded(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 6));
    // The second call covers both days, so B, stored for the 6th, now comes in.
    EXPECT_EQ(store.calls.size(), 2);
    EXPECT_NE(manager.find("B"), nullptr);
    EXPECT_EQ(manager.appointments(kSchedule, QDate(2026, 1, 6), QDate(2026, 1, 6)).size(), 1);
    EXPECT_TRUE(manager.appointments(QStringLiteral("Altro"), QDate(2026, 1, 5), QDate(2026, 1, 6))
                    .isEmpty());
}

// Regression: a reload kept the values it held, so moves made at another seat never showed,
// and appointments deleted there stayed on screen.
TEST_F(ScheduleManagerTest, ReloadTakesMovesAndDropsWhatIsGoneElsewhere)
{
    addRow(appointment("A", "2026-01-05 09:00", "2026-01-05 10:00", "spostato"));
    addRow(appointment("B", "2026-01-05 11:00", "2026-01-05 12:00", "eliminato"));
    addRow(appointment("C", "2026-01-05 15:00", "2026-01-05 16:00", "portato via"));
    manager.loadBatch(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 6));
    ASSERT_EQ(manager.count(), 3);

    // A moves an hour later, B is deleted and C moves to February, all behind the manager's back.
    store.rows["A"].start = store.rows["A"].start.addSecs(3600);
    store.rows["A"].end = store.rows["A"].end.addSecs(3600);
    store.rows.remove("B");
    store.rows["C"] = appointment("C", "2026-02-10 15:00", "2026-02-10 16:00", "portato via");
    QSignalSpy changed(&manager, &ScheduleManager::appointmentsChanged);
    QSignalSpy removed(&manager, &ScheduleManager::appointmentRemoved);
    // By the store's range test, this batch holds A but not C, which now lies outside 5 and 6
    // January.
    manager.loadBatch(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 6));

    ASSERT_NE(manager.find("A"), nullptr);
    EXPECT_EQ(manager.find("A")->start, QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    EXPECT_EQ(manager.find("B"), nullptr);
    // Moved out of the days reloaded: still held, at its new place.
    ASSERT_NE(manager.find("C"), nullptr);
    EXPECT_EQ(manager.find("C")->start.date(), QDate(2026, 2, 10));
    // Only B is reported removed. C is missing from the batch but still in the store, so it is
    // not.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.front().front().toString(), QStringLiteral("B"));
    // One repaint for the whole batch.
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(ScheduleManagerTest, InsertHoldsOnlyWhatTheStoreKept)
{
    // The ID comes from the fixture clock, which gives the 46023 prefix checked below.
    Appointment a =
        appointment(manager.newAppointmentId(), "2026-01-05 09:00", "2026-01-05 10:00", "nuovo");
    store.failing = a.id;
    // The store throws before it keeps anything, and the manager must not hold the appointment
    // either.
    EXPECT_THROW(manager.insertAppointment(a, kSchedule), std::runtime_error);
    EXPECT_EQ(manager.count(), 0);
    EXPECT_TRUE(store.rows.isEmpty());

    store.failing.clear();
    manager.insertAppointment(a, kSchedule);
    ASSERT_NE(manager.find(a.id), nullptr);
    EXPECT_EQ(manager.schedulesOf(a.id), QStringList({kSchedule}));
    EXPECT_TRUE(store.rows.contains(a.id));
    EXPECT_TRUE(a.id.startsWith(QStringLiteral("46023")));
}

TEST_F(ScheduleManagerTest, ChangeOutcomes)
{
    addRow(appointment("A", "2026-01-05 09:00", "2026-01-05 10:00", "mio"));
    addRow(appointment("B", "2026-01-05 11:00", "2026-01-05 12:00", "suo"));
    addRow(appointment("C", "2026-01-05 13:00", "2026-01-05 14:00", "sparito"));
    manager.loadBatch(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 5));

    Appointment a = *manager.find("A");
    // The half-hour move is posted with the held values as its base. Those match the stored row,
    // so the change lands in both the manager and the store.
    a.start = a.start.addSecs(1800);
    EXPECT_EQ(manager.changeAppointment(a), PostResult::Outcome::Stored);
    EXPECT_EQ(*manager.find("A"), a);
    EXPECT_EQ(store.rows["A"], a);

    // Another seat changed B meanwhile: its values win and are shown.
    store.rows["B"].description = QStringLiteral("cambiato altrove");
    Appointment b = *manager.find("B");
    b.alarmEnabled = true;
    // B's base no longer equals the store's row, so the post is refused. The manager then takes
    // the stored values and loses the unsaved alarm change.
    EXPECT_EQ(manager.changeAppointment(b), PostResult::Outcome::Conflict);
    EXPECT_EQ(manager.find("B")->description, QStringLiteral("cambiato altrove"));
    EXPECT_FALSE(manager.find("B")->alarmEnabled);
    // The next change starts from what the other seat stored.
    b = *manager.find("B");
    b.alarmEnabled = true;
    EXPECT_EQ(manager.changeAppointment(b), PostResult::Outcome::Stored);

    store.rows.remove("C");
    Appointment c = *manager.find("C");
    c.description = QStringLiteral("x");
    // The row is gone from the store, so the manager drops its own copy as well.
    EXPECT_EQ(manager.changeAppointment(c), PostResult::Outcome::Vanished);
    EXPECT_EQ(manager.find("C"), nullptr);
    EXPECT_FALSE(store.rows.contains("C"));
}

TEST_F(ScheduleManagerTest, DeleteAndRefresh)
{
    addRow(appointment("A", "2026-01-05 09:00", "2026-01-05 10:00"));
    addRow(appointment("B", "2026-01-05 11:00", "2026-01-05 12:00"));
    manager.loadBatch(kSchedule, QDate(2026, 1, 5), QDate(2026, 1, 5));

    store.failing = QStringLiteral("A");
    // With A marked as failing, the store throws and the exception passes through the manager.
    EXPECT_THROW(manager.deleteAppointment("A"), std::runtime_error);
    EXPECT_NE(manager.find("A"), nullptr) << "held until the store has deleted it";
    store.failing.clear();
    manager.deleteAppointment("A");
    EXPECT_EQ(manager.find("A"), nullptr);
    EXPECT_FALSE(store.rows.contains("A"));

    store.rows["B"].description = QStringLiteral("riletto");
    // The refresh reports true when the store still has the row, and it takes that row's values.
    EXPECT_TRUE(manager.refreshAppointment("B"));
    EXPECT_EQ(manager.find("B")->description, QStringLiteral("riletto"));
    // Regression: a refresh of an appointment gone elsewhere left an empty one on screen.
    store.rows.remove("B");
    EXPECT_FALSE(manager.refreshAppointment("B"));
    EXPECT_EQ(manager.find("B"), nullptr);
}

TEST_F(ScheduleManagerTest, BracketsHoldBackTheSignals)
{
    QSignalSpy changed(&manager, &ScheduleManager::appointmentsChanged);
    {
        // While the bracket lives, the change signal of each insert is held back. When the bracket
        // ends, a single signal covers both inserts.
        ScheduleManager::UpdateBracket bracket(manager);
        manager.insertAppointment(appointment("A", "2026-01-05 09:00", "2026-01-05 10:00"),
                                  kSchedule);
        manager.insertAppointment(appointment("B", "2026-01-05 11:00", "2026-01-05 12:00"),
                                  kSchedule);
        EXPECT_EQ(changed.size(), 0);
    }
    EXPECT_EQ(changed.size(), 1);
}

} // namespace
