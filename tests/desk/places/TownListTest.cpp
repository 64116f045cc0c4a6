/*
 * Checks the helpers that split rows of the form "TOWN (ZONA X)" into a town and a zone, and that
 * turn a province's rows into one entry per town. It also checks the picker state that decides
 * where Continue moves the selection. TownList works on plain PlaceItem vectors with no database,
 * so these cases fix the string and ordering rules that the picker form relies on.
 */
#include "desk/places/TownList.h"
#include "desk/places/TownPickerState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using desk::places::PlaceItem;
using desk::places::TownList;
using desk::places::TownPickerState;

// Builds a PlaceItem from a UTF-8 literal, so that names with accented letters such as CITTÀ
// compare equal to what the helpers return.
PlaceItem item(const char *name, int id)
{
    return {QString::fromUtf8(name), id};
}

TEST(TownListTest, ZoneNamesTable)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"MILANO (ZONA CENTRO)", "CENTRO"},
        {"MILANO (ZONA CITTÀ STUDI)", "CITTÀ STUDI"},
        {"ROMA (ZONA EUR)", "EUR"},
        // A town whose own name holds parentheses keeps them out of the zone's name.
        {"BORGO (VECCHIO) (ZONA NORD)", "NORD"},
        {"ABANO TERME", ""},
    };
    // The row text is streamed into each failure, so a broken case names itself. A row with no
    // zone suffix must give an empty zone.
    for (const auto &[row, zone] : cases)
        EXPECT_EQ(TownList::zoneName(QString::fromUtf8(row)), QString::fromUtf8(zone)) << row;
    EXPECT_EQ(TownList::townOfZone(QStringLiteral("BORGO (VECCHIO) (ZONA NORD)")),
              QStringLiteral("BORGO (VECCHIO)"));
    EXPECT_EQ(TownList::zoneEntry(QStringLiteral("MILANO"), QStringLiteral("BRERA")),
              QStringLiteral("MILANO (ZONA BRERA)"));
}

TEST(TownListTest, EachTownOnceWithTheIdOfItsFirstZone)
{
    // Two towns with zones next to each other, with no plain town between them.
    const std::vector<PlaceItem> rows = {
        item("ALFA", 1),
        item("BETA (ZONA EST)", 10),
        item("BETA (ZONA OVEST)", 11),
        item("GAMMA (ZONA SUD)", 20),
        item("GAMMA (ZONA NORD)", 21),
        item("ZETA", 2),
    };
    // Each town appears once, in the order of its first row, and takes the ID of its first row
    // rather than of its first zone by name. GAMMA's SUD comes before NORD, so GAMMA gets 20.
    const std::vector<PlaceItem> expected = {item("ALFA", 1), item("BETA", 10), item("GAMMA", 20),
                                             item("ZETA", 2)};
    EXPECT_EQ(TownList::towns(rows), expected);
    const std::vector<PlaceItem> zones = {item("EST", 10), item("OVEST", 11)};
    EXPECT_EQ(TownList::zones(rows, QStringLiteral("BETA")), zones);
    // A plain town has no zones, so the result is empty rather than holding the town itself.
    EXPECT_TRUE(TownList::zones(rows, QStringLiteral("ALFA")).empty());
}

TEST(TownPickerStateTest, ContinueStopsAtTheLastItem)
{
    TownPickerState state;
    state.setProvince(item("P", 1), {item("A", 1), item("B (ZONA X)", 2), item("B (ZONA Y)", 3)});
    EXPECT_FALSE(state.nextStep().has_value()); // nothing selected
    state.selectTown(0);
    // From A, the first of the two towns, the next step is the towns list at index 1, which is the
    // zoned town B.
    ASSERT_TRUE(state.nextStep().has_value());
    EXPECT_EQ(state.nextStep()->list, TownPickerState::List::Towns);
    EXPECT_EQ(state.nextStep()->index, 1);
    state.selectTown(1);
    EXPECT_FALSE(state.nextStep().has_value()); // the last town
    // Once a zone of the last town is selected, the steps run within the zones list instead of the
    // towns list.
    state.selectZone(0);
    EXPECT_EQ(state.nextStep()->list, TownPickerState::List::Zones);
    EXPECT_EQ(state.nextStep()->index, 1);
    state.selectZone(1);
    EXPECT_FALSE(state.nextStep().has_value()); // the last zone: not on to another town
}

} // namespace
