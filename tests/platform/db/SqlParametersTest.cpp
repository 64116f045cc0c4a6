/*
 * Checks parseParameters, which rewrites each ":NAME" marker as "?" and returns the new text
 * together with the marker names. The cases show that names are folded to upper case, and that
 * text inside quoted literals, double-quoted identifiers and both comment styles is left alone.
 * Plain "?" markers come back as their indexes "0", "1". An unterminated literal hides everything
 * after it, so no marker is found there. A separate test requires a mix of ":" and "?" markers to
 * throw DbError.
 */
#include "platform/db/SqlParameters.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// One case: the SQL given, the text expected after rewriting, and the marker names in order of
// use.
struct Case {
    const char *sql;
    const char *rewritten;
    QStringList markers;
};

class ParameterParsing : public ::testing::TestWithParam<Case> {};

TEST_P(ParameterParsing, RewritesNamesOutsideLiteralsAndComments)
{
    const ParsedSql parsed = parseParameters(QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(parsed.sql, QString::fromUtf8(GetParam().rewritten));
    // The markers compare as an ordered list, so repeats count. ":id" and ":Id" give "ID" twice.
    EXPECT_EQ(parsed.markers, GetParam().markers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterParsing,
    ::testing::Values(
        Case{"select * from T where ID = :ID", "select * from T where ID = ?", {"ID"}},
        Case{
            "where A = :id or B = :Id and C=:X", "where A = ? or B = ? and C=?", {"ID", "ID", "X"}},
        Case{"where N = ':ID' and M = :ID", "where N = ':ID' and M = ?", {"ID"}},
        Case{"where N = 'it''s :A' and M = :B", "where N = 'it''s :A' and M = ?", {"B"}},
        Case{"select \"A:B\" from T where X = :P", "select \"A:B\" from T where X = ?", {"P"}},
        Case{
            "select 1 -- :NOPE\n from T where X=:Y", "select 1 -- :NOPE\n from T where X=?", {"Y"}},
        Case{"select /* :NOPE */ 1 from T where X=:Y",
             "select /* :NOPE */ 1 from T where X=?",
             {"Y"}},
        Case{"insert into T values (?, ?)", "insert into T values (?, ?)", {"0", "1"}},
        Case{"select 'unterminated :X", "select 'unterminated :X", {}},
        Case{"select :A1_$b from T", "select ? from T", {"A1_$B"}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ParameterParsing, MixingBothStylesIsAnError)
{
    EXPECT_THROW(parseParameters(QStringLiteral("where A = :A and B = ?")), DbError);
}

} // namespace
