/*
 * Checks that the listing search bar's values become filter clauses in a fixed order, with one
 * parameterized test per case. Each case starts from default ListingFilterValues, changes a few of
 * them through its set function, and compares the whole clause list that
 * ListingSearchFilter::build returns. This pins both which clauses appear and their order.
 */
#include "desk/listings/ListingSearchFilter.h"

#include <gtest/gtest.h>

namespace {

using desk::data::RowFilter;
using desk::listings::ListingFilterValues;
using desk::listings::ListingSearchFilter;
using Op = RowFilter::Op;
using Clause = RowFilter::Clause;

// One table row: a readable name, the change made to the default values, and the exact clauses
// expected.
struct Case {
    const char *name;
    std::function<void(ListingFilterValues &)> set;
    QList<Clause> clauses;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// This is the clause the default status adds, always last. Cases that leave the status alone end
// with it.
Clause active()
{
    return {"ELIMINATO", Op::Equal, QStringLiteral("N")};
}

class ListingFilterClauses : public ::testing::TestWithParam<Case> {};

TEST_P(ListingFilterClauses, AreBuiltInTheOrderOfTheBar)
{
    ListingFilterValues values;
    GetParam().set(values);
    EXPECT_EQ(ListingSearchFilter::build(values).clauses(), GetParam().clauses);
}

INSTANTIATE_TEST_SUITE_P(
    Bar, ListingFilterClauses,
    ::testing::Values(
        Case{"DefaultsGiveOnlyActiveListings", [](auto &) {}, {active()}},
        Case{"AllWithNoPriorityFiltersNothing", [](auto &v) { v.status = 2; }, {}},
        Case{"NoStatusChoiceFiltersNothing", [](auto &v) { v.status = -1; }, {}},
        Case{"Inactive", [](auto &v) { v.status = 1; }, {{"ELIMINATO", Op::Equal, "S"}}},
        Case{"PricesAreTruncated",
             [](auto &v) {
                 // Bounds are truncated to whole numbers: 150000.99 becomes 150000 and 200000.5
                 // becomes 200000, both as qint64.
                 v.priceMin = 150000.99;
                 v.priceMax = 200000.5;
             },
             {{"PREZZO", Op::GreaterOrEqual, qint64(150000)},
              {"PREZZO", Op::LessOrEqual, qint64(200000)},
              active()}},
        Case{"BoundsOfZeroOrBelowAddNothing",
             [](auto &v) {
                 // A bound of zero or less adds no clause, so priceMin 0 and areaMax -5 vanish.
                 v.priceMin = 0;
                 v.areaMax = -5;
                 v.roomsMin = 0.5; // above 0: counts, as 0
             },
             {{"NR_LOCALI", Op::GreaterOrEqual, qint64(0)}, active()}},
        Case{"DoNotPublishIsPriorityZero",
             [](auto &v) {
                 // Status 2 adds no ELIMINATO clause, leaving only the priority clause.
                 v.status = 2;
                 v.priority = 0;
             },
             {{"PRIORITA", Op::Equal, 0}}},
        Case{"PublishableIsPriorityAboveZero",
             [](auto &v) {
                 v.status = 2;
                 v.priority = ListingSearchFilter::kPublishable;
             },
             {{"PRIORITA", Op::Greater, 0}}},
        // Regression: the list's "VENDITA" was compared with the stored name "Vendita".
        Case{"ListingTypeComparesByTypeId",
             [](auto &v) {
                 // The listing type is an index into the bar's list. Index 0 becomes type id 1,
                 // and index 2 in the last case becomes 3.
                 v.status = 2;
                 v.listingType = 0;
             },
             {{"ID_TIPOLOGIA_ANNUNCIO", Op::Equal, 1}}},
        Case{"TextsKeepTheirBlanksAndApostrophes",
             [](auto &v) {
                 v.status = 2;
                 // Texts are compared as typed, trailing blank and apostrophe included. A locality
                 // of blanks only adds no clause.
                 v.town = "ALBIANO D'IVREA ";
                 v.locality = "   ";
                 v.reference = "A'1";
             },
             {{"COMUNE", Op::Equal, "ALBIANO D'IVREA "},
              {"RIFERIMENTO", Op::EqualIgnoringCase, "A'1"}}},
        Case{"EveryControlInOrder",
             [](auto &v) {
                 // Every control is set at once. The expected list follows the bar's order, with
                 // status and priority last.
                 v.clientId = 7;
                 v.town = "ABANO TERME";
                 v.propertyType = "Appartamento";
                 v.listingType = 2;
                 v.locality = "CENTRO";
                 v.priceMin = 1;
                 v.priceMax = 2;
                 v.reference = "R1";
                 v.areaMin = 3;
                 v.areaMax = 4;
                 v.roomsMin = 5;
                 v.roomsMax = 6;
                 v.status = 1;
                 v.priority = 5;
             },
             {{"ID_CLIENTE", Op::Equal, 7},
              {"COMUNE", Op::Equal, "ABANO TERME"},
              {"TIPOLOGIA_IMMOBILE", Op::Equal, "Appartamento"},
              {"ID_TIPOLOGIA_ANNUNCIO", Op::Equal, 3},
              {"LOCALITA", Op::EqualIgnoringCase, "CENTRO"},
              {"PREZZO", Op::GreaterOrEqual, qint64(1)},
              {"PREZZO", Op::LessOrEqual, qint64(2)},
              {"RIFERIMENTO", Op::EqualIgnoringCase, "R1"},
              {"MQ", Op::GreaterOrEqual, qint64(3)},
              {"MQ", Op::LessOrEqual, qint64(4)},
              {"NR_LOCALI", Op::GreaterOrEqual, qint64(5)},
              {"NR_LOCALI", Op::LessOrEqual, qint64(6)},
              {"ELIMINATO", Op::Equal, "S"},
              {"PRIORITA", Op::Equal, 5}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
