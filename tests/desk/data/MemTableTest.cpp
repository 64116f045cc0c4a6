// The in-memory table's own behaviour over a source of fixed rows: opening and closing,
// fills that cannot be re-entered, refreshes, filters, sorts and display texts.
#include "tests/desk/data/MemTableRow.h"
#include "tests/desk/data/RecordingProgress.h"

#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/MemTableSource.h"

#include "desk/common/ProgressScope.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QItemSelectionModel>
#include <QMap>

#include <stdexcept>

using desk::data::ColumnStore;
using desk::data::MemTable;
using desk::data::MemTableColumn;
using desk::data::MemTableView;
using desk::data::RowFilter;
using tests::MemTableRow;
using Type = MemTableColumn::Type;
using Op = RowFilter::Op;

namespace {

// Indices of FixedSource's columns in declaration order; cMatchIds and cShort are derived and hold
// no stored value.
enum { cId, cName, cPrice, cPriority, cDescription, cWhen, cRooms, cMatchIds, cShort };

// Sets only name, type and size; display, derivation and source column keep their defaults unless
// the caller changes them.
MemTableColumn column(const char *name, Type type, int size = 0)
{
    MemTableColumn c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = size;
    return c;
}

// A source over rows kept in a map by ID; fills list them in ID order.
class FixedSource : public desk::data::MemTableSource {
public:
    FixedSource()
    {
        // NAME is sized text (10) and DESCR is memo, which lets the sort and fitTo tests tell them
        // apart.
        m_columns = {column("ID", Type::Integer),     column("NAME", Type::Text, 10),
                     column("PRICE", Type::Float),    column("PRIORITA", Type::Integer),
                     column("DESCR", Type::Memo),     column("WHEN", Type::DateTime),
                     column("ROOMS", Type::Float),    column("ID_INCROCI", Type::Memo),
                     column("SHORT", Type::Text, 100)};
        // Display modes drive the formatted texts checked in DisplayTexts: currency for PRICE and
        // priority labels for PRIORITA.
        m_columns[cPrice].display = MemTableColumn::Display::Currency;
        m_columns[cPriority].display = MemTableColumn::Display::Priority;
        // ID_INCROCI shows the row's match list as lines, and SHORT is computed from DESCR, so
        // appendRow skips both.
        m_columns[cMatchIds].derivation = MemTableColumn::Derivation::MatchIdLines;
        m_columns[cShort].derivation = MemTableColumn::Derivation::ShortDescription;
        m_columns[cShort].sourceColumn = cDescription;
    }

    // Replaces any row with the same ID; only ID, name and price are set and every other cell is
    // null, which FilterClauses and DisplayTexts rely on.
    void put(int id, const QVariant &name, const QVariant &price = {}, QList<int> matches = {})
    {
        MemTableRow row;
        row.values = {id,         name,       price,      QVariant(), QVariant(),
                      QVariant(), QVariant(), QVariant(), QVariant()};
        row.matches = std::move(matches);
        rows[id] = row;
    }

    const QList<MemTableColumn> &columns() const override { return m_columns; }
    QString fillCaption() const override { return QStringLiteral("Calcolo di prova"); }

    // Counts every fill so tests can prove a call did or did not recompute.
    ColumnStore fill(const MemTableView &view, desk::common::Progress &progress) override
    {
        ++fills;
        ColumnStore out(m_columns);
        // QMap iterates by key, so a fill lists rows in ID order whatever order put() was called
        // in, and only IDs the view contains are kept.
        for (const MemTableRow &r : rows)
            if (view.contains(r.values[0].toInt()))
                tests::appendRow(out, r);
        // Steps are reported after the rows are built, one per row, so onStep runs while the table
        // is mid-fill.
        desk::common::ProgressScope scope(progress, fillCaption(), out.rowCount());
        for (int i = 0; i < out.rowCount(); ++i) {
            // With failAtRow 2 the first two steps are reported and the third throws; the partly
            // built store is discarded with the exception.
            if (failAtRow == i)
                throw std::runtime_error("errore di prova");
            scope.step();
        }
        return out;
    }

    std::optional<ColumnStore> fillRow(int id) override
    {
        // A missing ID returns nullopt; RefreshReplacesOrAppendsAndMakesTheRowCurrent shows the
        // table then keeps its row.
        ++rowFills;
        if (!rows.contains(id))
            return std::nullopt;
        ColumnStore one(m_columns);
        tests::appendRow(one, rows[id]);
        return one;
    }

    bool isMatchOf(int, const ColumnStore &row, int otherId) override
    {
        // The row's stored match list is the only rule; the first argument is ignored.
        return row.matches(0).contains(otherId);
    }

    QMap<int, MemTableRow> rows;
    int fills = 0;
    int rowFills = 0;
    // -1 never equals a row index, so fills succeed unless a test sets it.
    int failAtRow = -1;

private:
    QList<MemTableColumn> m_columns;
};

class MemTableTest : public ::testing::Test {
protected:
    // m_source is declared before m_table, so it is built before the table that keeps it. The rows
    // give a case-only name pair (2 and 3), a null price (3) and a shared price (1 and 4) for the
    // filter and sort checks.
    MemTableTest() : m_table(m_source, [this] { return makeProgress(); })
    {
        m_source.put(1, QStringLiteral("Bianchi"), 150000.0, {12, 7});
        m_source.put(2, QStringLiteral("rossi"), 90000.5);
        m_source.put(3, QStringLiteral("Rossi"));
        m_source.put(4, QStringLiteral("Verdi"), 150000.0);
    }

    // Forgets itself when the table frees it.
    struct TrackedProgress : tests::RecordingProgress {
        explicit TrackedProgress(tests::RecordingProgress **slot) : slot(slot) {}
        // Clears lastProgress when the table deletes this progress, so a null pointer shows it was
        // freed.
        ~TrackedProgress() override { *slot = nullptr; }
        tests::RecordingProgress **slot;
    };

    std::unique_ptr<desk::common::Progress> makeProgress()
    {
        auto p = std::make_unique<TrackedProgress>(&lastProgress);
        // onStep is read at each step rather than captured, so a test can set or clear it after
        // the table is built.
        p->onStep = [this](int n) {
            if (onStep)
                onStep(n);
        };
        lastProgress = p.get();
        // One progress per fill; OpeningFillsOnce checks that a second open creates none.
        ++progresses;
        return p;
    }

    // IDs of the rows left after filter and sort, in display order.
    QList<int> shownIds() const { return m_table.visibleIds(); }

    FixedSource m_source;
    MemTable m_table;
    std::function<void(int)> onStep;
    tests::RecordingProgress *lastProgress = nullptr;
    int progresses = 0;
};

} // namespace

TEST_F(MemTableTest, OpeningFillsOnceWithProgressAndClosingEmpties)
{
    int opened = 0, closed = 0;
    QObject::connect(&m_table, &MemTable::opened, [&] { ++opened; });
    QObject::connect(&m_table, &MemTable::closed, [&] { ++closed; });
    EXPECT_FALSE(m_table.isOpen());
    EXPECT_EQ(m_table.rowCount(), 0);

    m_table.open();
    EXPECT_TRUE(m_table.isOpen());
    EXPECT_EQ(m_table.rowCount(), 4);
    // Opening makes the first row current; closing sets the current ID back to 0.
    EXPECT_EQ(m_table.currentId(), 1); // the first row is current
    m_table.open();                    // open already: nothing is recomputed
    EXPECT_EQ(m_source.fills, 1);
    EXPECT_EQ(progresses, 1);

    m_table.close();
    EXPECT_FALSE(m_table.isOpen());
    EXPECT_EQ(m_table.rowCount(), 0);
    EXPECT_EQ(m_table.currentId(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

// Regression: a failed fill left the rows computed before the error in an open table, which
// looked complete.
TEST_F(MemTableTest, FailedFillLeavesTheTableClosedAndPassesTheErrorOn)
{
    m_source.failAtRow = 2;
    // Row 2 throws inside the fill; the table must stay closed and empty, and it must not be left
    // filling.
    EXPECT_THROW(m_table.open(), std::runtime_error);
    EXPECT_FALSE(m_table.isOpen());
    EXPECT_FALSE(m_table.isFilling());
    EXPECT_EQ(m_table.rowCount(), 0);
    EXPECT_EQ(lastProgress, nullptr) << "the progress is freed after the fill";

    // With failures off the next open fills normally, so the failed fill left nothing behind.
    m_source.failAtRow = -1;
    m_table.open();
    EXPECT_EQ(m_table.rowCount(), 4);
}

TEST_F(MemTableTest, CallsDuringAFillWaitForItsEnd)
{
    struct Row {
        const char *name;
        std::function<void()> during;
        bool openAfter;
        int fills;
    };
    // Each case runs its action during a fill. fills counts recomputations: close then open, and a
    // new view, each need a second fill.
    const Row rows[] = {
        {"open again", [this] { m_table.open(); }, true, 1},
        {"close", [this] { m_table.close(); }, false, 1},
        {"close and open",
         [this] {
             m_table.close();
             m_table.open();
         },
         true, 2},
        {"the openers' protocol on another view",
         [this] {
             m_table.showView(MemTableView::ofRecords({2, 3}));
         },
         true, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each case starts closed on the full list with the fill count at zero, so earlier cases
        // cannot leak into its results.
        m_table.close();
        m_table.setView(MemTableView::fullList());
        m_source.fills = 0;
        // Only the first step runs the action; later steps, including those of any second fill,
        // only continue.
        bool once = false;
        onStep = [&](int) {
            if (!once) {
                once = true;
                EXPECT_TRUE(m_table.isFilling());
                r.during();
                EXPECT_TRUE(m_table.isFilling()) << "not interrupted";
            }
        };
        m_table.open();
        // onStep captures once and r by reference, so it is cleared before they go out of scope at
        // the end of the iteration.
        onStep = nullptr;
        EXPECT_EQ(m_table.isOpen(), r.openAfter);
        EXPECT_EQ(m_source.fills, r.fills);
    }
    // The last case leaves the view of records 2 and 3 in place.
    EXPECT_EQ(m_table.visibleIds(), (QList<int>{2, 3}));
}

TEST_F(MemTableTest, RefreshDuringAFillIsAppliedAfterIt)
{
    onStep = [this](int n) {
        // Refreshes row 2 partway through the fill; the refresh must be kept until the fill ends,
        // then applied and made current.
        if (n == 1) {
            m_source.put(2, QStringLiteral("Gialli"));
            m_table.refreshRow(2);
        }
    };
    m_table.open();
    EXPECT_EQ(m_table.value(m_table.findRecord(2), cName).toString(), QStringLiteral("Gialli"));
    EXPECT_EQ(m_table.currentId(), 2);
}

TEST_F(MemTableTest, RefreshWhileClosedDoesNothing)
{
    // A closed table asks the source for nothing, not even one row.
    m_table.refreshRow(1);
    EXPECT_FALSE(m_table.isOpen());
    EXPECT_EQ(m_source.rowFills, 0);
    EXPECT_EQ(m_source.fills, 0);
}

TEST_F(MemTableTest, RefreshReplacesOrAppendsAndMakesTheRowCurrent)
{
    m_table.open();
    m_source.put(2, QStringLiteral("Neri"), 95000.0, {5});
    m_table.refreshRow(2);
    // ID 2 already exists, so it is replaced in place and the count stays 4.
    EXPECT_EQ(m_table.recordCount(), 4);
    EXPECT_EQ(m_table.value(m_table.findRecord(2), cName).toString(), QStringLiteral("Neri"));
    EXPECT_EQ(m_table.matchIds(m_table.findRecord(2)), QList<int>{5});
    EXPECT_EQ(m_table.currentId(), 2);

    m_source.put(9, QStringLiteral("Nuovo"));
    m_table.refreshRow(9);
    // ID 9 is new, so it is appended at index 4, after the filled rows.
    EXPECT_EQ(m_table.recordCount(), 5);
    EXPECT_EQ(m_table.recordId(4), 9);
    EXPECT_EQ(m_table.currentId(), 9);

    // A record that is gone leaves the table as it was.
    m_source.rows.remove(4);
    m_table.refreshRow(4);
    EXPECT_EQ(m_table.recordCount(), 5);
    EXPECT_NE(m_table.findRecord(4), -1);
}

// Regression: the refresh looked the record up among the filtered rows only, so a row the
// filter hid was appended a second time.
TEST_F(MemTableTest, RefreshOfARowTheFilterHidesIsNotAppendedTwice)
{
    m_table.open();
    // Only record 4 is shown, so record 2 is hidden but still held.
    m_table.setFilter(RowFilter().add(QStringLiteral("NAME"), Op::Equal, QStringLiteral("Verdi")));
    ASSERT_EQ(shownIds(), QList<int>{4});
    m_table.refreshRow(2);
    // The count staying 4 shows the hidden row was replaced, not appended again.
    EXPECT_EQ(m_table.recordCount(), 4);
    EXPECT_EQ(shownIds(), QList<int>{4});
    EXPECT_EQ(m_table.currentId(), 4) << "the hidden row does not become current";
}

// Regression: a record saved elsewhere joined the match view of another record (and could be
// mailed to the wrong client).
TEST_F(MemTableTest, RefreshAppendsOnlyRecordsOfTheMatchView)
{
    // Without row 3 the view of records 1 and 3 yields only record 1.
    m_source.rows.remove(3);
    m_table.showView(MemTableView::ofRecords({1, 3}));
    ASSERT_EQ(shownIds(), QList<int>{1});

    m_source.put(9, QStringLiteral("Altro"));
    // Record 9 is outside the view, so refreshing it must add nothing.
    m_table.refreshRow(9);
    EXPECT_EQ(m_table.findRecord(9), -1);

    m_source.put(3, QStringLiteral("Rossi"));
    // Record 3 is in the view, so once the source has it again the refresh appends it.
    m_table.refreshRow(3);
    EXPECT_EQ(shownIds(), (QList<int>{1, 3}));
}

// Regression: a refresh rewrote the view's condition, so the next opening showed one record
// and the full-list opening recomputed a table that already held the full list.
TEST_F(MemTableTest, RefreshKeepsTheView)
{
    m_table.open();
    m_table.refreshRow(2);
    EXPECT_TRUE(m_table.view().isFullList());
    // false means the table already held the full list; nothing was recomputed and it stays open.
    EXPECT_FALSE(m_table.resetToFullList());
    EXPECT_TRUE(m_table.isOpen());

    m_table.showView(MemTableView::ofRecords({2, 4}));
    // Refreshing a row inside a record view must not narrow the view to that row.
    m_table.refreshRow(4);
    m_table.close();
    m_table.open();
    EXPECT_EQ(shownIds(), (QList<int>{2, 4}));
    // true means the view changed; the table is closed, and the next open fills the full list.
    EXPECT_TRUE(m_table.resetToFullList());
    EXPECT_FALSE(m_table.isOpen());
    m_table.open();
    EXPECT_EQ(m_table.recordCount(), 4);
}

TEST_F(MemTableTest, OpenersProtocolClearsTheFilterAndRecomputes)
{
    m_table.open();
    m_table.setFilter(RowFilter().add(QStringLiteral("ID"), Op::Equal, 4));
    // The duplicate ID 2 yields one row; the filter is cleared and the view triggers a second
    // fill.
    m_table.showView(MemTableView::ofRecords({1, 2, 2}));
    EXPECT_TRUE(m_table.filter().isEmpty());
    EXPECT_EQ(m_source.fills, 2);
    EXPECT_EQ(shownIds(), (QList<int>{1, 2}));
}

TEST_F(MemTableTest, FilterClauses)
{
    // Rows 1 and 2 fall on the range's first and last second, row 4 on the second after it, and
    // row 3 stays null.
    m_source.rows[1].values[cWhen] = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    m_source.rows[2].values[cWhen] = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
    m_source.rows[4].values[cWhen] = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    m_source.rows[1].values[cDescription] = QStringLiteral("ROMA, MILANO (ZONA CENTRO)");
    m_source.rows[2].values[cDescription] = QStringLiteral("MILANO");
    m_table.open();
    // With this filter only record 3 is shown, so it becomes current before the cases run.
    m_table.setFilter(RowFilter().add("ID", Op::Equal, 3));
    EXPECT_EQ(m_table.currentId(), 3) << "the first row shown becomes current";
    struct Row {
        const char *name;
        RowFilter filter;
        QList<int> shown;
    };
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2024, 3, 31), QTime(23, 59, 59));
    // Row 2 (90000.5) is the only price between 90000 and 100000; row 3's null price passes no
    // bound. A bare day compared with a date-time counts from the start of that day, so the last
    // day of the range catches row 2.
    const Row rows[] = {
        {"none", RowFilter(), {1, 2, 3, 4}},
        {"whole text, case-sensitive",
         RowFilter().add("NAME", Op::Equal, QStringLiteral("Rossi")),
         {3}},
        {"whole text, ignoring case",
         RowFilter().add("NAME", Op::EqualIgnoringCase, QStringLiteral("ROSSI")),
         {2, 3}},
        {"number equal", RowFilter().add("PRICE", Op::Equal, 150000), {1, 4}},
        {"number bounds, nulls out",
         RowFilter().add("PRICE", Op::GreaterOrEqual, 90000).add("PRICE", Op::LessOrEqual, 100000),
         {2}},
        {"greater", RowFilter().add("ID", Op::Greater, 2), {3, 4}},
        {"dates within the range",
         RowFilter().add("WHEN", Op::GreaterOrEqual, start).add("WHEN", Op::LessOrEqual, end),
         {1, 2}},
        {"date from a day",
         RowFilter().add("WHEN", Op::GreaterOrEqual, QDate(2024, 3, 31)),
         {2, 4}},
        {"contains, case-sensitive",
         RowFilter().add("DESCR", Op::Contains, QStringLiteral("MILANO")),
         {1, 2}},
        {"contains nothing", RowFilter().add("DESCR", Op::Contains, QStringLiteral("milano")), {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_table.setFilter(r.filter);
        EXPECT_EQ(shownIds(), r.shown);
        // The current row stays when still shown, else the first row shown is current.
        if (r.shown.isEmpty()) {
            EXPECT_EQ(m_table.currentId(), 0);
        } else {
            EXPECT_TRUE(r.shown.contains(m_table.currentId()));
        }
    }
    // A filter on a column the table lacks is refused with an exception.
    EXPECT_THROW(m_table.setFilter(RowFilter().add("NOPE", Op::Equal, 1)), std::invalid_argument);
}

TEST_F(MemTableTest, SortingByColumns)
{
    m_table.open();
    // Names compare ignoring case; rossi and Rossi tie and keep fill order (2, 3).
    EXPECT_TRUE(m_table.sortBy(QStringLiteral("NAME"), Qt::AscendingOrder));
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4})) << "letter case aside, ties in fill order";
    EXPECT_TRUE(m_table.sortBy(QStringLiteral("PRICE"), Qt::AscendingOrder));
    // Null price (3) first, then 90000.5 (2), then the 150000 tie in fill order (1, 4).
    EXPECT_EQ(shownIds(), (QList<int>{3, 2, 1, 4})) << "nulls first";
    EXPECT_TRUE(m_table.sortBy(QStringLiteral("PRICE"), Qt::DescendingOrder));
    // Descending puts nulls last but keeps ties in fill order, 1 before 4.
    EXPECT_EQ(shownIds(), (QList<int>{1, 4, 2, 3}));
    m_table.locate(2);
    // Memo columns cannot be sorted: false, and the order and current row stay.
    EXPECT_FALSE(m_table.sortBy(QStringLiteral("DESCR"), Qt::AscendingOrder)) << "memo";
    EXPECT_EQ(shownIds(), (QList<int>{1, 4, 2, 3}));
    EXPECT_EQ(m_table.currentId(), 2);
    // Removing the sort restores fill order without moving the current row.
    m_table.removeSort();
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_table.currentId(), 2) << "the current row stays";
}

// A sorted table stays sorted through the refreshes and filters that follow the sort (the
// proxy keeps each row's place in the sort order between them).
TEST_F(MemTableTest, SortFollowsRefreshedValuesAddedRowsAndFilters)
{
    m_table.open();
    ASSERT_TRUE(m_table.sortBy(QStringLiteral("PRICE"), Qt::AscendingOrder));
    ASSERT_EQ(shownIds(), (QList<int>{3, 2, 1, 4}));
    // Record 2's price rises to 200000, so after the refresh it moves to the end of the ascending
    // order.
    m_source.put(2, QStringLiteral("Bianchi"), 200000.0);
    m_table.refreshRow(2);
    EXPECT_EQ(shownIds(), (QList<int>{3, 1, 4, 2}));
    m_table.setFilter(RowFilter().add(QStringLiteral("PRICE"), Op::GreaterOrEqual, 100000));
    // The filter drops record 3, whose null price passes no bound.
    EXPECT_EQ(shownIds(), (QList<int>{1, 4, 2}));
    m_source.put(9, QStringLiteral("Nuovo"), 120000.0);
    m_table.refreshRow(9);
    // New record 9 at 120000 sorts before 150000, so it goes first among the shown rows.
    EXPECT_EQ(shownIds(), (QList<int>{9, 1, 4, 2}));
    m_table.setFilter(RowFilter());
    // Clearing the filter brings record 3 back first, as nulls sort first.
    EXPECT_EQ(shownIds(), (QList<int>{3, 9, 1, 4, 2}));
    ASSERT_TRUE(m_table.sortBy(QStringLiteral("PRICE"), Qt::DescendingOrder));
    EXPECT_EQ(shownIds(), (QList<int>{2, 1, 4, 9, 3})) << "ties in fill order";
    ASSERT_TRUE(m_table.sortBy(QStringLiteral("NAME"), Qt::AscendingOrder));
    m_source.put(1, QStringLiteral("Zeta"), 150000.0);
    m_table.refreshRow(1);
    // Renamed to Zeta, record 1 must move last under the name sort.
    EXPECT_EQ(shownIds().last(), 1);
}

TEST_F(MemTableTest, DisplayTexts)
{
    // Priority 7 has no label, so its text is empty, while 3 and 0 have labels.
    m_source.rows[1].values[cPriority] = 3;
    m_source.rows[2].values[cPriority] = 7;
    m_source.rows[3].values[cPriority] = 0;
    m_source.rows[1].values[cRooms] = 2.5;
    m_source.rows[1].values[cWhen] = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    m_source.rows[2].values[cWhen] = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7));
    // A description of exactly 100 characters, and with the extra z one of 101, to test the short
    // text's limit.
    const QString hundred = QString(99, u'x') + u'y';
    m_source.rows[1].values[cDescription] = hundred;
    m_source.rows[2].values[cDescription] = hundred + u'z';
    m_source.rows[3].values[cDescription] = QStringLiteral("  riga uno\r\nriga due  ");
    m_table.open();
    const auto text = [this](int id, int column) {
        return m_table.data(m_table.index(m_table.findRecord(id), column)).toString();
    };
    EXPECT_EQ(text(1, cPrice), QStringLiteral("€ 150.000,00"));
    EXPECT_EQ(text(2, cPrice), QStringLiteral("€ 90.000,50"));
    EXPECT_EQ(text(3, cPrice), QString());
    EXPECT_EQ(text(1, cPriority), QStringLiteral("Normale"));
    EXPECT_EQ(text(2, cPriority), QString());
    EXPECT_EQ(text(3, cPriority), QStringLiteral("Non Pubblicare"));
    // EditRole returns the stored number, not the label; row 0 is record 1 in fill order.
    EXPECT_EQ(m_table.data(m_table.index(0, cPriority), Qt::EditRole).toInt(), 3);
    EXPECT_EQ(text(1, cRooms), QStringLiteral("2,5"));
    EXPECT_EQ(text(1, cWhen), QStringLiteral("01/03/2024"));
    EXPECT_EQ(text(2, cWhen), QStringLiteral("01/03/2024 09:05:07"));
    // Each match ID ends with CRLF, the last one included; a row with no matches gives an empty
    // text.
    EXPECT_EQ(text(1, cMatchIds), QStringLiteral("12\r\n7\r\n"));
    EXPECT_EQ(text(2, cMatchIds), QString());
    EXPECT_EQ(text(1, cShort), hundred) << "100 characters are exported whole";
    // 101 characters are cut to 97 plus "...", so the short text is still 100 characters.
    EXPECT_EQ(text(2, cShort), QString(97, u'x') + QStringLiteral("..."));
    // Short texts keep leading and trailing spaces and line breaks.
    EXPECT_EQ(text(3, cShort), QStringLiteral("  riga uno\r\nriga due  "));
    EXPECT_EQ(m_table.headerData(cName, Qt::Horizontal).toString(), QStringLiteral("NAME"));
}

TEST(MemTableRow, TextsAreCutToTheirColumnSize)
{
    MemTableRow row;
    row.values = {1, QStringLiteral("abcdefghijkl"), QStringLiteral("lungo")};
    // Only sized text columns are cut: "abcdefghijkl" becomes ten characters, and the memo and
    // integer cells stay as they are.
    row.fitTo({column("ID", Type::Integer), column("A", Type::Text, 10), column("B", Type::Memo)});
    EXPECT_EQ(row.values[1].toString(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(row.values[2].toString(), QStringLiteral("lungo"));
}

TEST(ColumnStore, AppendingAStoreKeepsEveryCellAndItsNulls)
{
    MemTableColumn town = column("TOWN", Type::Text, 20);
    // TOWN repeats, so the append must carry town texts across stores that keep them their own
    // way.
    town.repeats = true;
    const QList<MemTableColumn> columns = {column("ID", Type::Integer), town,
                                           column("NOTE", Type::Memo), column("PRICE", Type::Float),
                                           column("WHEN", Type::DateTime)};
    const QDateTime when(QDate(2026, 12, 16), QTime(9, 30));
    ColumnStore first(columns);
    ColumnStore second(columns);
    const auto add = [&](ColumnStore &s, int id, const QString &townName, const QString &note) {
        const int r = s.appendRow();
        s.setInt(r, 0, id);
        s.setText(r, 1, townName);
        s.setText(r, 2, note);
        // Odd IDs get a price, for example 3 gives 3001.5, and a null date; even IDs get a date
        // and a null price.
        if (id % 2)
            s.setDouble(r, 3, id * 1000.5);
        else
            s.setDateTime(r, 4, when.addDays(id));
        s.matches(r) = {id, id + 1};
    };
    add(first, 1, QStringLiteral("Lido"), QStringLiteral("uno"));
    add(first, 2, QStringLiteral("Centro"), QString());
    // The second store numbers its towns its own way, one of them shared.
    add(second, 3, QStringLiteral("Centro"), QStringLiteral(""));
    add(second, 4, QString(), QStringLiteral("quattro"));
    add(second, 5, QStringLiteral("Mare"), QStringLiteral("cinque"));
    first.append(second);

    ASSERT_EQ(first.rowCount(), 5);
    const QStringList towns = {QStringLiteral("Lido"), QStringLiteral("Centro"),
                               QStringLiteral("Centro"), QString(), QStringLiteral("Mare")};
    const QStringList notes = {QStringLiteral("uno"), QString(), QStringLiteral(""),
                               QStringLiteral("quattro"), QStringLiteral("cinque")};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const int id = r + 1;
        EXPECT_EQ(first.intAt(r, 0), id);
        EXPECT_EQ(first.textAt(r, 1), towns[r]);
        // Checks nullness on its own, as QString equality treats null and empty as the same.
        EXPECT_EQ(first.textAt(r, 1).isNull(), towns[r].isNull());
        EXPECT_EQ(first.textAt(r, 2), notes[r]);
        EXPECT_EQ(first.textAt(r, 2).isNull(), notes[r].isNull());
        EXPECT_EQ(first.isNull(r, 3), id % 2 == 0);
        EXPECT_EQ(first.isNull(r, 4), id % 2 == 1);
        if (id % 2)
            EXPECT_EQ(tests::doubleAt(first, r, 3), id * 1000.5);
        else
            EXPECT_EQ(first.value(r, 4).toDateTime(), when.addDays(id));
        EXPECT_EQ(first.matches(r), QList<int>({id, id + 1}));
    }
    // Rows appended later still go to the end.
    add(first, 6, QStringLiteral("Mare"), QStringLiteral("sei"));
    EXPECT_EQ(first.textAt(5, 1), QStringLiteral("Mare"));
    EXPECT_EQ(first.textAt(4, 2), QStringLiteral("cinque"));
}
