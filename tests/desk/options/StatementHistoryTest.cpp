/*
 * Unit tests for the statement history behind the SQL console's previous and next buttons, and for
 * the text form of the reference spin box. Each history test builds an empty StatementHistory,
 * appends statements and steps through them with previous() and next(), checking canGoBack() and
 * canGoForward() after each step. next() reports its outcome as a NextStep value and writes the
 * statement through its out-parameter, leaving it as it was when it reports None. The spin box
 * checks call the static format() and parse() with no widget.
 */
#include "desk/options/StatementHistory.h"
#include "desk/options/ReferenceSpinBox.h"

#include <gtest/gtest.h>

using desk::options::ReferenceSpinBox;
using desk::options::StatementHistory;
using NextStep = StatementHistory::NextStep;

namespace {

// Three rows A, B, C with the editor on C: previous(false) walks C to B to A and stops, next()
// walks back up to C, and one more step reports Cleared rather than a statement.
TEST(StatementHistory, WalkBackAndForth)
{
    StatementHistory h;
    EXPECT_FALSE(h.canGoBack());
    h.append(QStringLiteral("A"));
    h.append(QStringLiteral("B"));
    h.append(QStringLiteral("C"));
    EXPECT_TRUE(h.canGoBack());

    // The editor holds "C", the statement just run: back to B, then A, where it stops.
    EXPECT_EQ(h.previous(false), QStringLiteral("B"));
    EXPECT_TRUE(h.canGoBack());
    EXPECT_EQ(h.previous(false), QStringLiteral("A"));
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.isBeforeFirst());

    QString statement;
    // From before the first row, next() returns the rows in append order, one per call.
    EXPECT_EQ(h.next(&statement), NextStep::Statement);
    EXPECT_EQ(statement, QStringLiteral("B"));
    EXPECT_EQ(h.next(&statement), NextStep::Statement);
    EXPECT_EQ(statement, QStringLiteral("C"));
    EXPECT_EQ(h.next(&statement), NextStep::Cleared);
    // After Cleared nothing lies ahead, but back still reaches the last row.
    EXPECT_FALSE(h.canGoForward(true));
    EXPECT_TRUE(h.canGoBack());

    // From the emptied editor back to the last statement.
    EXPECT_EQ(h.previous(true), QStringLiteral("C"));
    // Having stepped back from the emptied editor onto the last row, forward is open again, since
    // it leads back to the cleared state.
    EXPECT_TRUE(h.canGoForward(false));
}

// With a single row, previous(false) returns that row itself, the same text the editor holds, and
// then nothing lies further back.
TEST(StatementHistory, OneStatementGoesBackToItselfAndStops)
{
    StatementHistory h;
    h.append(QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(h.previous(false), QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_FALSE(h.canGoBack());
}

// No deduplication: appending equal text twice gives two rows.
TEST(StatementHistory, SameStatementTwiceIsTwoRows)
{
    StatementHistory h;
    h.append(QStringLiteral("X"));
    h.append(QStringLiteral("X"));
    EXPECT_EQ(h.size(), 2);
}

// Regression: "Comando Successivo" on an empty history emptied the statement being typed.
TEST(StatementHistory, NextOnEmptyHistoryKeepsTheTypedStatement)
{
    StatementHistory h;
    QString statement = QStringLiteral("untouched");
    EXPECT_FALSE(h.canGoForward(false));
    // None means nothing happened, so the out-parameter keeps the text being typed.
    EXPECT_EQ(h.next(&statement), NextStep::None);
    EXPECT_EQ(statement, QStringLiteral("untouched"));
}

TEST(StatementHistory, NextPastTheEndDoesNothingMore)
{
    StatementHistory h;
    h.append(QStringLiteral("A"));
    QString statement;
    // With one row and the editor never stepped back, the first next() already reports Cleared.
    EXPECT_EQ(h.next(&statement), NextStep::Cleared);
    // Something typed afterwards stays.
    EXPECT_FALSE(h.canGoForward(false));
    // A second next() past the end reports None, so text typed after the clear is left alone.
    EXPECT_EQ(h.next(&statement), NextStep::None);
}

// format() pads to at least three digits and groups thousands with dots (7 gives "007", 1234567
// gives "1.234.567"); parse() strips the dots and leading zeros, and returns -1 for an empty
// string.
TEST(ReferenceSpinBox, FormatsAtLeastThreeDigitsWithThousands)
{
    EXPECT_EQ(ReferenceSpinBox::format(7), QStringLiteral("007"));
    EXPECT_EQ(ReferenceSpinBox::format(120), QStringLiteral("120"));
    EXPECT_EQ(ReferenceSpinBox::format(1234), QStringLiteral("1.234"));
    EXPECT_EQ(ReferenceSpinBox::format(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(ReferenceSpinBox::parse(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(ReferenceSpinBox::parse(QStringLiteral("007")), 7);
    EXPECT_EQ(ReferenceSpinBox::parse(QString()), -1);
}

} // namespace
