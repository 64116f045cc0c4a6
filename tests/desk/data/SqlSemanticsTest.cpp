/*
 * Tests helpers that reproduce the database's comparison rules. textEquals ignores trailing blanks
 * only, and keeps leading blanks, tabs, case and accents significant. trimmed strips only blanks
 * from both ends. currency rounds to four decimals with ties going to the even digit. Each
 * table-driven test feeds every row to the helper and tags a failure with that row's input.
 */
#include "desk/data/SqlSemantics.h"

#include <gtest/gtest.h>

using desk::data::SqlSemantics;

TEST(SqlSemantics, TextEqualityIgnoresTrailingBlanksOnly)
{
    // column stands for the stored value, with nullopt playing SQL null; equal is the expected
    // result of textEquals.
    struct Row {
        std::optional<QString> column;
        QString value;
        bool equal;
    };
    // Examples: "   " against an empty value is equal, since blanks at the end do not count. A
    // null column is unequal to everything, even to an empty value.
    const Row rows[] = {
        {QStringLiteral("Centro"), QStringLiteral("Centro"), true},
        {QStringLiteral("Centro   "), QStringLiteral("Centro"), true},
        {QStringLiteral("Centro"), QStringLiteral("Centro "), true},
        {QStringLiteral(" Centro"), QStringLiteral("Centro"), false},
        {QStringLiteral("Centro\t"), QStringLiteral("Centro"), false},
        {QStringLiteral("centro"), QStringLiteral("Centro"), false},
        {QStringLiteral("Città"), QStringLiteral("Citta"), false},
        {QStringLiteral("   "), QString(), true},
        {QString(), QString(), true},
        {std::nullopt, QString(), false},
        {std::nullopt, QStringLiteral("S"), false},
    };
    for (const Row &r : rows) {
        // Labels a failing row as "column|value", with a null column shown as "<null>".
        SCOPED_TRACE(r.column.value_or(QStringLiteral("<null>")).toStdString() + "|" +
                     r.value.toStdString());
        EXPECT_EQ(SqlSemantics::textEquals(r.column, r.value), r.equal);
    }
}

// Regression: tabs and other control characters were trimmed too, so "\tCentro" matched
// "Centro" although the database's trim keeps them.
TEST(SqlSemantics, TrimmingRemovesBlanksOnly)
{
    EXPECT_EQ(SqlSemantics::trimmed(u"  Centro   "), QStringLiteral("Centro"));
    // Only the leading space goes. Trimming stops at the tab, and the end is kept because "\n" is
    // not a blank.
    EXPECT_EQ(SqlSemantics::trimmed(u" \t Centro \r\n"), QStringLiteral("\t Centro \r\n"));
    EXPECT_EQ(SqlSemantics::trimmed(u"\t"), QStringLiteral("\t"));
    // A string of blanks alone trims to an empty string.
    EXPECT_EQ(SqlSemantics::trimmed(u"   "), QString());
    // A no-break space is text, not a blank.
    EXPECT_EQ(SqlSemantics::trimmed(u"\u00A0x"), QStringLiteral("\u00A0x"));
}

// Regression: prices on the tie at four decimals were rounded away from zero.
TEST(SqlSemantics, PricesRoundHalfToEvenAtFourDecimals)
{
    // Pairs of input and expected result. For example, 100000.00025 goes down to 100000.0002
    // because 2 is even, while 200000.00015 goes up to 100000.0002's neighbour 200000.0002 because
    // 1 is odd.
    const std::pair<double, double> prices[] = {{150000.00004, 150000.0},
                                                {150000.00006, 150000.0001},
                                                {150000.00005, 150000.0},
                                                {100000.00025, 100000.0002},
                                                {200000.00015, 200000.0002},
                                                {0.00005, 0.0},
                                                {-0.00005, 0.0},
                                                {-0.00025, -0.0002},
                                                {250000.5, 250000.5}};
    // Streams the input into the failure message, so a wrong price can be told from the others.
    for (const auto &[value, rounded] : prices)
        EXPECT_EQ(SqlSemantics::currency(value), rounded) << value;
}
