/*
 * Tests the three-state sort set by clicks on a search grid's column titles. Repeated clicks on
 * one column go ascending, then descending, then back to load order, and round again. A click on
 * another column keeps the current direction, and any click after load order starts ascending. The
 * parameterised cases replay click lists and check state, field and isSorted together. The storage
 * tests send user-scope native settings to a temporary folder and save a cycle through a
 * FormStorage keyed by form and grid name. They restore it into a fresh cycle with a predicate
 * that says which fields the grid can sort on. A rejected field or an unknown stored marker
 * restores load order.
 */
#include "desk/searches/SortCycle.h"

#include "tests/support/TempDir.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

using desk::common::FormStorage;
using desk::common::SortMarker;
using desk::searches::SortCycle;
using desk::searches::SortState;

// One parameter: a name that also becomes the generated test name, the column titles clicked in
// order, and the expected end state and sorted field.
struct Case {
    const char *name;
    QStringList clicks;
    QString field;
    SortState state;
};

// Gives gtest the case name to print in failure messages instead of the struct's raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class SortCycleClicks : public ::testing::TestWithParam<Case> {};

TEST_P(SortCycleClicks, EndInTheStateOfTheCycle)
{
    SortCycle cycle;
    for (const QString &field : GetParam().clicks)
        cycle.click(field);
    EXPECT_EQ(cycle.state(), GetParam().state);
    // In load order the field is not compared, so the empty field of ThreeClicksLoadOrder is never
    // checked.
    if (GetParam().state != SortState::Unsorted) {
        EXPECT_EQ(cycle.sortedField(), GetParam().field);
    }
    EXPECT_EQ(cycle.isSorted(), GetParam().state != SortState::Unsorted);
}

// OtherColumnThenSameTurns traced: PREZZO gives Ascending, MQ moves the sort to MQ still
// Ascending, and a second MQ turns it Descending. In AfterLoadOrderAnyColumnStartsAscending, three
// PREZZO clicks reach Unsorted, so MQ starts Ascending.
INSTANTIATE_TEST_SUITE_P(
    Titles, SortCycleClicks,
    ::testing::Values(
        Case{"OneClickAscending", {"PREZZO"}, "PREZZO", SortState::Ascending},
        Case{"TwoClicksDescending", {"PREZZO", "PREZZO"}, "PREZZO", SortState::Descending},
        Case{"ThreeClicksLoadOrder", {"PREZZO", "PREZZO", "PREZZO"}, "", SortState::Unsorted},
        Case{"FourClicksAscendingAgain",
             {"PREZZO", "PREZZO", "PREZZO", "PREZZO"},
             "PREZZO",
             SortState::Ascending},
        Case{"OtherColumnKeepsAscending", {"PREZZO", "MQ"}, "MQ", SortState::Ascending},
        Case{"OtherColumnKeepsDescending", {"PREZZO", "PREZZO", "MQ"}, "MQ", SortState::Descending},
        Case{"OtherColumnThenSameTurns", {"PREZZO", "MQ", "MQ"}, "MQ", SortState::Descending},
        Case{"AfterLoadOrderAnyColumnStartsAscending",
             {"PREZZO", "PREZZO", "PREZZO", "MQ"},
             "MQ",
             SortState::Ascending}),
    [](const auto &info) { return std::string(info.param.name); });

// PREZZO sets Ascending and NOTE keeps it. Forgetting the field clears it and the marker but not
// the direction, so MQ then acts like a click on another column.
TEST(SortCycle, AForgottenFieldShowsNoMarkerAndKeepsTheDirection)
{
    SortCycle cycle;
    cycle.click(QStringLiteral("PREZZO"));
    cycle.click(QStringLiteral("NOTE"));
    cycle.forgetSortedField();
    EXPECT_FALSE(cycle.isSorted());
    EXPECT_EQ(cycle.marker(), SortMarker::None);
    // The next title still keeps the direction, as a click on another column does.
    cycle.click(QStringLiteral("MQ"));
    EXPECT_EQ(cycle.sortedField(), "MQ");
    EXPECT_EQ(cycle.state(), SortState::Ascending);
}

class SortCycleStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points user-scope native settings at the test's temporary folder, so what FormStorage
        // writes lands there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
    // Builds a fresh cycle from what storage holds for the grid. An empty canSort is replaced by
    // one that accepts every field.
    SortCycle reopened(const std::function<bool(const QString &)> &canSort = {})
    {
        SortCycle cycle;
        cycle.restore(
            storage, "DBGridAnnunci", canSort ? canSort : [](const QString &) { return true; });
        return cycle;
    }

    tests::TempDir folder;
    FormStorage storage{QStringLiteral("FormRicercaAnnunci")};
};

// Regression: the stored marker was the grid's own, which turns up/down only, so a list put
// back to load order (or sorted descending by a second column) reopened sorted ascending.
TEST_F(SortCycleStorage, StoredSortIsTheStateItselfSoReopeningShowsTheLastSort)
{
    // Three clicks on PREZZO reach load order, which must be saved as marker None rather than as
    // an arrow.
    SortCycle cycle;
    for (int i = 0; i < 3; ++i)
        cycle.click(QStringLiteral("PREZZO"));
    cycle.save(storage, "DBGridAnnunci");
    EXPECT_EQ(reopened().state(), SortState::Unsorted);
    EXPECT_EQ(storage.sortMarker("DBGridAnnunci"), SortMarker::None);

    // From load order, PREZZO gives Ascending, then Descending, and MQ keeps Descending. This is
    // saved as field MQ with marker Down.
    cycle.click(QStringLiteral("PREZZO"));
    cycle.click(QStringLiteral("PREZZO"));
    cycle.click(QStringLiteral("MQ")); // keeps descending
    cycle.save(storage, "DBGridAnnunci");
    const SortCycle back = reopened();
    EXPECT_EQ(back.sortedField(), "MQ");
    EXPECT_EQ(back.state(), SortState::Descending);
    EXPECT_EQ(storage.sortedField("DBGridAnnunci"), "MQ");
    EXPECT_EQ(storage.sortMarker("DBGridAnnunci"), SortMarker::Down);
}

TEST_F(SortCycleStorage, ARestoredSortGoesOnWithTheSameTitle)
{
    // A stored Up restores as Ascending on PREZZO, so the same title next turns Descending, while
    // another title keeps Ascending.
    storage.saveGridSort("DBGridAnnunci", "PREZZO", SortMarker::Up);
    SortCycle cycle = reopened();
    cycle.click(QStringLiteral("PREZZO"));
    EXPECT_EQ(cycle.state(), SortState::Descending);
    cycle = reopened();
    cycle.click(QStringLiteral("MQ"));
    EXPECT_EQ(cycle.state(), SortState::Ascending) << "another title keeps the direction";
    EXPECT_EQ(cycle.sortedField(), "MQ");
}

TEST_F(SortCycleStorage, AFieldTheGridCannotSortOnRestoresTheLoadOrder)
{
    // The predicate rejects DESCRIZIONE, so its stored Down sort is not restored.
    storage.saveGridSort("DBGridAnnunci", "DESCRIZIONE", SortMarker::Down);
    EXPECT_EQ(reopened([](const QString &f) { return f != "DESCRIZIONE"; }).state(),
              SortState::Unsorted);
    // An unknown marker text written directly under the grid's key also restores load order.
    QSettings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"))
        .setValue("FormRicercaAnnunci/DBGridAnnunci.SortMarker", "Sideways");
    EXPECT_EQ(reopened().state(), SortState::Unsorted);
}

} // namespace
