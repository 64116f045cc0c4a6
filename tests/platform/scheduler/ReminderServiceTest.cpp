// The reminder service on a fake clock: when reminders fall due, the delay and the dismissal
// answered by the handler, and appointments that vanish meanwhile.
#include "platform/scheduler/ReminderService.h"
#include "platform/scheduler/ScheduleManager.h"
#include "tests/platform/scheduler/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

using platform::scheduler::Appointment;
using platform::scheduler::ReminderService;
using platform::scheduler::ScheduleManager;
using tests::appointment;

// The clock is the `now` field, moved with `at`. The handler records each raised ID and writes
// back the answers held in `answerSnooze` and `answerDismiss`.
class ReminderServiceTest : public ::testing::Test {
protected:
    QDateTime now{QDate(2026, 1, 5), QTime(8, 0)};
    tests::MemoryStore store;
    ScheduleManager manager{store};
    QStringList raised;
    int answerSnooze = 5;
    bool answerDismiss = false;
    ReminderService service{manager,
                            [this](const Appointment &a, int &snooze, bool &dismiss) {
                                raised << a.id;
                                // Every call must arrive with a delay of 5 and no dismissal,
                                // whatever was answered on an earlier raise.
                                EXPECT_EQ(snooze, 5);
                                EXPECT_FALSE(dismiss);
                                snooze = answerSnooze;
                                dismiss = answerDismiss;
                            },
                            [this] { return now; }};

    // Inserts through the manager into the "Appuntamenti" schedule, so the row also reaches the
    // store.
    void hold(const QString &id, const QString &start, const QString &end, bool alarm, int advance)
    {
        Appointment a = appointment(id, start, end);
        a.alarmEnabled = alarm;
        a.alarmAdvance = advance;
        manager.insertAppointment(a, QStringLiteral("Appuntamenti"));
    }
    void at(const QString &time) { now = QDateTime(QDate(2026, 1, 5), QTime::fromString(time)); }
};

TEST_F(ReminderServiceTest, FallsDueTheAdvanceBeforeTheStartUntilTheEnd)
{
    hold("A", "2026-01-05 09:00", "2026-01-05 10:00", true, 15);
    hold("OFF", "2026-01-05 09:00", "2026-01-05 10:00", false, 15);
    const struct {
        const char *time;
        bool due;
    } cases[] = {{"08:44", false}, {"08:45", true}, {"09:30", true}, {"10:00", false}};
    for (const auto &c : cases) {
        at(QString::fromLatin1(c.time));
        EXPECT_EQ(service.isDue(*manager.find("A")), c.due) << c.time;
        EXPECT_FALSE(service.isDue(*manager.find("OFF"))) << c.time;
    }
    // At 08:30 the window is not yet open, so nothing is raised. At 08:46 A alone is raised,
    // because OFF has its alarm disabled.
    at("08:30");
    service.check();
    EXPECT_TRUE(raised.isEmpty());
    at("08:46");
    service.check();
    EXPECT_EQ(raised, QStringList({"A"}));
}

TEST_F(ReminderServiceTest, ADelayRaisesItAgainAndADismissalNever)
{
    hold("A", "2026-01-05 09:00", "2026-01-05 12:00", true, 15);
    at("08:50");
    answerSnooze = 10;
    service.check();
    at("08:59");
    service.check();
    EXPECT_EQ(raised.size(), 1) << "delayed until 09:00";
    at("09:00");
    // A dismissal answered at the 09:00 raise stops every later raise, even though the appointment
    // runs until 12:00.
    answerDismiss = true;
    service.check();
    EXPECT_EQ(raised.size(), 2);
    at("09:30");
    service.check();
    EXPECT_EQ(raised.size(), 2) << "dismissed";
}

TEST_F(ReminderServiceTest, ForgetsAnAppointmentTheHandlerDropped)
{
    hold("A", "2026-01-05 09:00", "2026-01-05 10:00", true, 15);
    hold("B", "2026-01-05 09:00", "2026-01-05 10:00", true, 15);
    ReminderService dropping(
        manager,
        [this](const Appointment &a, int &, bool &) {
            raised << a.id;
            // Found gone from the table: the handler drops both.
            manager.dropAppointment(QStringLiteral("A"));
            manager.dropAppointment(QStringLiteral("B"));
        },
        [this] { return now; });
    at("08:50");
    dropping.check();
    // A is raised first and its handler drops B too, so the same check must not go on to raise B
    // from the list it started with.
    EXPECT_EQ(raised, QStringList({"A"})) << "B went before its turn";
    EXPECT_EQ(manager.count(), 0);
}

// Regression: a snoozed or dismissed reminder kept its answer after the appointment moved, so
// it came at the old time (or never) instead of from the new start.
TEST_F(ReminderServiceTest, AMovedAppointmentRemindsFromItsNewStart)
{
    const struct {
        const char *name;
        bool dismissed;    // the answer given at 08:50; otherwise a delay of 60 minutes
        const char *start; // the new start (15 minutes of advance, one hour long)
        const char *notYet;
        const char *due;
    } cases[] = {
        {"delayed, moved later", false, "2026-01-05 11:00", "09:55", "10:45"},
        {"delayed, moved earlier", false, "2026-01-05 09:10", "08:51", "08:55"},
        {"dismissed, moved later", true, "2026-01-05 11:00", "10:44", "10:45"},
    };
    // In every case the first raise comes at 08:50 and is answered with a 60-minute delay or a
    // dismissal, then the appointment moves. With the move to 11:00, the old delay would fire at
    // 09:50, so a quiet 09:55 shows that delay was forgotten. The reminder is then due at 10:45,
    // the new start less 15 minutes.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::fromLatin1(c.name);
        hold(id, "2026-01-05 09:00", "2026-01-05 12:00", true, 15);
        at("08:50");
        answerSnooze = 60;
        answerDismiss = c.dismissed;
        raised.clear();
        service.check();
        ASSERT_EQ(raised, QStringList({id}));

        Appointment moved = *manager.find(id);
        moved.start = QDateTime::fromString(QString::fromLatin1(c.start), "yyyy-MM-dd HH:mm");
        moved.end = moved.start.addSecs(3600);
        manager.changeAppointment(moved);
        // Later raises are answered without a dismissal, so the dismissed case can be raised again
        // after its move.
        answerDismiss = false;
        at(QString::fromLatin1(c.notYet));
        service.check();
        EXPECT_EQ(raised.size(), 1) << "not yet at " << c.notYet;
        // For the move earlier, the window opens at 08:55, long before the 09:50 the delay named.
        // So 08:51 stays quiet and 08:55 raises.
        at(QString::fromLatin1(c.due));
        service.check();
        EXPECT_EQ(raised.size(), 2) << "due at " << c.due;
        // Deleted so that it is not still due at 08:50 in the next case, where a raise would break
        // the assertion on `raised`.
        manager.deleteAppointment(id);
    }
}

} // namespace
