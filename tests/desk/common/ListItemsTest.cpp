/*
 * Table tests for countListItems and getListItem, which split text on a separator string. A
 * trailing separator ends the last item rather than opening an empty one, while empty items inside
 * still count. getListItem numbers items from 1 and returns an empty string for 0, past the end,
 * or an empty item. PrintTo and the name lambdas make each case report by its name.
 */
#include "desk/common/ListItems.h"

#include <gtest/gtest.h>

using desk::common::countListItems;
using desk::common::getListItem;

namespace {

struct CountCase {
    const char *name;
    const char *text;
    int count;
};

// gtest calls this to print a failing parameter, and printing just the name keeps the report
// short.
void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class CountListItemsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountListItemsTest, CountsItemsNotTrailingSeparator)
{
    EXPECT_EQ(countListItems(QString::fromUtf8(GetParam().text), QStringLiteral(";")),
              GetParam().count);
}

// "a;;b" holds a, an empty item and b, so 3. ";" is one empty item closed by the separator, so 1.
INSTANTIATE_TEST_SUITE_P(Texts, CountListItemsTest,
                         testing::Values(CountCase{"TrailingSeparator", "a;b;", 2},
                                         CountCase{"NoTrailingSeparator", "a;b", 2},
                                         CountCase{"SeparatorOnly", ";", 1},
                                         CountCase{"Empty", "", 0},
                                         CountCase{"EmptyItemInside", "a;;b", 3},
                                         CountCase{"OneItem", "Sì", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ItemCase {
    const char *name;
    int n;
    const char *text;
    const char *item;
};

void PrintTo(const ItemCase &c, std::ostream *os)
{
    *os << c.name;
}

class GetListItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(GetListItemTest, ReturnsItemOrEmpty)
{
    EXPECT_EQ(getListItem(GetParam().n, QString::fromUtf8(GetParam().text), QStringLiteral(";")),
              QString::fromUtf8(GetParam().item));
}

// "a;b;" has 2 items, so item 3 is past the end and empty, like item 0.
INSTANTIATE_TEST_SUITE_P(Texts, GetListItemTest,
                         testing::Values(ItemCase{"PastTheEnd", 3, "a;b", ""},
                                         ItemCase{"First", 1, "a;b", "a"},
                                         ItemCase{"Last", 2, "a;b", "b"},
                                         ItemCase{"LastBeforeSeparator", 2, "a;b;", "b"},
                                         ItemCase{"AfterTrailingSeparator", 3, "a;b;", ""},
                                         ItemCase{"EmptyInside", 2, "a;;b", ""},
                                         ItemCase{"AfterEmptyInside", 3, "a;;b", "b"},
                                         ItemCase{"Zero", 0, "a;b", ""},
                                         ItemCase{"OfEmptyText", 1, "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ListItemsTest, SeparatorOfSeveralCharacters)
{
    // In "uno||due||" the final "||" only closes "due", so the count is 2.
    EXPECT_EQ(countListItems(QStringLiteral("uno||due||"), QStringLiteral("||")), 2);
    EXPECT_EQ(getListItem(2, QStringLiteral("uno||due||"), QStringLiteral("||")),
              QStringLiteral("due"));
}

} // namespace
