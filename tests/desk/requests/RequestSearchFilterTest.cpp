// The request search's filter, clause by clause, and its date presets.
#include "desk/requests/RequestSearchFilter.h"

#include <gtest/gtest.h>

#include <QDateTime>

using desk::data::RowFilter;
using desk::requests::RequestFilterValues;
using desk::requests::RequestSearchFilter;
using Op = RowFilter::Op;

TEST(RequestSearchFilter, ClausesInTheirOrderOnlyForSetControls)
{
    // Default values set no control, so they give no clause at all.
    EXPECT_TRUE(RequestSearchFilter::build({}).isEmpty());

    RequestFilterValues v;
    v.clientId = 7;
    v.from = QDate(2026, 3, 1);
    v.to = QDate(2026, 3, 10);
    v.town = QStringLiteral("ROMA");
    v.priceMin = 100000.99;
    v.priceMax = 250000.5;
    // Clauses follow the fields: client, date range, town, price. The start date counts from
    // midnight and the end date up to 23:59:59.999, so the whole last day is included. Prices
    // become whole qlonglong values, with 100000.99 cut to 100000.
    const QList<RowFilter::Clause> expected = {
        {"ID_CLIENTE", Op::Equal, 7},
        {"DATA_ULT_MODIFICA", Op::GreaterOrEqual, QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"DATA_ULT_MODIFICA", Op::LessOrEqual,
         QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59, 999))},
        {"COMUNI", Op::ListsName, QStringLiteral("ROMA")},
        {"PREZZO_MIN", Op::GreaterOrEqual, qlonglong(100000)},
        {"PREZZO_MAX", Op::LessOrEqual, qlonglong(250000)}};
    EXPECT_EQ(RequestSearchFilter::build(v).clauses(), expected);
}

TEST(RequestSearchFilter, OnlyAnEndDateOrOnlyAStartDate)
{
    // Either end of the date range may be set alone, and it then gives a single clause.
    RequestFilterValues end;
    end.to = QDate(2026, 3, 10);
    ASSERT_EQ(RequestSearchFilter::build(end).clauses().size(), 1);
    EXPECT_EQ(RequestSearchFilter::build(end).clauses()[0].op, Op::LessOrEqual);

    RequestFilterValues start;
    start.from = QDate(2026, 3, 10);
    ASSERT_EQ(RequestSearchFilter::build(start).clauses().size(), 1);
    EXPECT_EQ(RequestSearchFilter::build(start).clauses()[0].value.toDateTime(),
              QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
}

// Unlike the listing search, any bound other than 0 counts, a negative one too; a bound
// that truncates to 0 is none.
TEST(RequestSearchFilter, BoundsTruncateTowardsZeroAndCountWhenNotZero)
{
    // -5.7 truncates to -5 and still counts. 0.9 and -0.9 both truncate to 0 and give no clause.
    // 99.99 gives 99 for the max.
    const struct {
        double min, max;
        int clauses;
        qlonglong first;
    } cases[] = {{-5.7, 0, 1, -5}, {0.9, -0.9, 0, 0}, {0, 99.99, 1, 99}};
    for (const auto &c : cases) {
        RequestFilterValues v;
        v.priceMin = c.min;
        v.priceMax = c.max;
        const RowFilter f = RequestSearchFilter::build(v);
        ASSERT_EQ(f.clauses().size(), c.clauses) << c.min << " " << c.max;
        if (c.clauses) {
            EXPECT_EQ(f.clauses()[0].value.toLongLong(), c.first);
        }
    }
}

TEST(RequestSearchFilter, DatePresetsGoBackByWeekOrMonthsClippedToTheMonthsEnd)
{
    // Tag 0 goes back one week, and tags 1, 2, 3, 6 and 12 go back that many months. A day past
    // the target month's end is clipped to its last day, so 31 March goes back to 28 February, or
    // to 29 February in the leap year 2028.
    const struct {
        QDate today;
        int tag;
        QDate start;
    } cases[] = {
        {QDate(2026, 3, 31), 1, QDate(2026, 2, 28)}, {QDate(2028, 3, 31), 1, QDate(2028, 2, 29)},
        {QDate(2026, 3, 10), 0, QDate(2026, 3, 3)},  {QDate(2026, 8, 31), 2, QDate(2026, 6, 30)},
        {QDate(2026, 5, 15), 3, QDate(2026, 2, 15)}, {QDate(2026, 8, 31), 6, QDate(2026, 2, 28)},
        {QDate(2028, 2, 29), 12, QDate(2027, 2, 28)}};
    for (const auto &c : cases)
        EXPECT_EQ(RequestSearchFilter::presetStart(c.today, c.tag), c.start)
            << c.today.toString(Qt::ISODate).toStdString() << " tag " << c.tag;
}
