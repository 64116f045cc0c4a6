// The listing search over a real database and the data module's MemTableAnnunci: the filter
// bar on real rows, the sort and its restore, the saved parameters, the matches and the
// hand-overs, the deletion, the sheets, the drag text and the lock button.
#include "desk/listings/TFormRicercaAnnunci.h"

#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingDrag.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/searches/RecordNavigator.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TypedPrices.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using desk::common::ListingSaveReceiver;
using desk::common::ListingSaveReceivers;
using desk::common::MessageIcon;
using desk::common::Reply;
using desk::listings::TFormRicercaAnnunci;
using desk::searches::SortState;
using tests::SampleRecords;

// Exercises the listing search form against a real test database and the data module's listing
// memory table. The fixture creates a fresh database with two sample clients and inserts listings
// one row at a time. It opens the form the way the main window's full-list opening does, then
// reads the visible ids back from the table. Commands the form hands to the main window are caught
// through the recorded-command hook, and its questions are answered by the scripted prompter.
// Parameterized cases drive the filter bar's widgets, while the other tests cover sorting, saved
// parameters, match hand-overs, deletion, sheets, export, drag text, the lock option and the
// navigator.
constexpr int kDArco = 1004; // ALBIANO D'IVREA

// One listing's values, as the listing editor stores them.
struct Listing {
    // A client of 0 makes listing() fall back to the fixture's rossi client, whose id is only
    // known once SetUp has run.
    int client = 0;
    int town = SampleRecords::kTown;
    int listingType = 1; // Vendita
    // A QVariant lets a case pass fractional prices such as 150000.5, and lets the insert bind a
    // null where a field is left empty.
    QVariant price = 150000;
    QVariant priority = 3;
    // "S" marks a listing inactive; the default "N" keeps it inside the bar's default filter,
    // which shows only active listings.
    QString inactive = "N";
    // Left null, LOCALITA and NR_LOCALI stay empty in the row; the drag-text test shows a null
    // room count as an empty field.
    QVariant locality = {};
    QVariant rooms = {};
    // The photo flag is stored as given and comes back as the last field of the drag text.
    QString photos = "N";
};

// The main window's services, recording the export grid's columns.
class Services : public tests::TestMainWindowServices {
public:
    using TestMainWindowServices::TestMainWindowServices;
    // Calls the base first, so services.calls() still records "exportGrid Annunci". It then keeps
    // the header text of each visible column in on-screen order, together with the model's row
    // count and the quick flag, for the export test to compare.
    void exportGrid(platform::gridexport::ExportFormat format, const QString &word,
                    QAbstractItemView *grid, bool quick) override
    {
        TestMainWindowServices::exportGrid(format, word, grid, quick);
        exportedColumns.clear();
        auto *table = qobject_cast<QTableView *>(grid);
        QHeaderView *header = table->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            // Mapping each visual position to its logical section makes the list follow the
            // on-screen order, even when sections have been moved.
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                exportedColumns << grid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        // Read from the grid's own model, this counts only the rows the filter lets through: one
        // of the two listings in the export test.
        exportedRows = grid->model()->rowCount();
        exportedQuick = quick;
    }
    QStringList exportedColumns;
    // -1 means exportGrid was never called.
    int exportedRows = -1;
    bool exportedQuick = false;
};

// A form of another kind that follows listing saves.
class Follower : public ListingSaveReceiver {
public:
    // m_reg enrols this object with ListingSaveReceivers under the given role for as long as the
    // object lives. m_log is declared first, so the log reference is bound before the registration
    // exists.
    explicit Follower(ListingSaveReceiver::Role role, QStringList &log)
        : m_log(log), m_reg(role, this)
    {
    }
    void listingSaved(int listingId) override
    {
        // The "closed <id>" entries share one log with the test's own entries, so a test can check
        // the order of closing and hand-over.
        m_log << QStringLiteral("closed %1").arg(listingId);
    }

private:
    QStringList &m_log;
    ListingSaveReceivers::Registration m_reg;
};

class ListingSearchTest : public ::testing::Test {
protected:
    // The services receive the data module before any form opens. The two sample clients are
    // created in one committed transaction, and rossi becomes the default owner of every listing.
    void SetUp() override
    {
        services.setDataModule(&dataModule);
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        rossi = records.client("ROSSI MARIO");
        bianchi = records.client("BIANCHI ANNA");
        t.commit();
    }
    // Closes every child form opened during the test while the fixture's members are still alive.
    void TearDown() override { services.closeAllChildForms(); }

    // Each call commits its own transaction and returns the new id. The property type is always
    // the sample apartment, and the reference is built as "RIF-<id>", which the tests use to
    // predict captions and drag text.
    int listing(const Listing &l)
    {
        platform::db::Transaction t(database.db());
        // The id comes from the generator before the insert, so it can be bound as the key, used
        // in RIFERIMENTO and returned.
        const int id = int(platform::db::generatorValue(t, "GEN_ANNUNCI_IMMOBILI_ID"));
        platform::db::executeStatement(
            t,
            "insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, ID_COMUNE, "
            "ID_TIPOLOGIA_IMMOBILE, ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, PREZZO, PRIORITA, "
            "ELIMINATO, LOCALITA, NR_LOCALI, FOTOSN) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, l.client ? l.client : rossi, l.town, SampleRecords::kApartment, l.listingType,
             QStringLiteral("RIF-%1").arg(id), l.price, l.priority, l.inactive, l.locality, l.rooms,
             l.photos});
        t.commit();
        return id;
    }
    // Runs a single-value query in a read-only transaction. It serves both for counting rows and
    // for reading the AUTO_FORM option.
    int count(const QString &sql, const QVariantList &values = {})
    {
        platform::db::Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return tests::selectInt(t, sql, values);
    }
    // As the main window's full-list opening does it.
    TFormRicercaAnnunci *openSearch()
    {
        // The table is reset to the full list and its filter cleared before the form is marked
        // full-list and the table opened. Filtering then applies the bar's defaults, and the title
        // click with no column follows. The sort test shows the previous sort reapplied when a
        // form is opened this way.
        auto *form = desk::common::openChildForm<TFormRicercaAnnunci>();
        table().resetToFullList();
        table().clearFilter();
        form->setFullList();
        table().open();
        form->ButtonFiltraClick();
        form->DBGridAnnunciTitleClick();
        // Moving to the first row gives the row actions a current row; the navigator test expects
        // record number 1.
        table().first();
        return form;
    }
    // Closing is followed by processing deferred deletions, so the form is really destroyed before
    // a test opens the next one. This lets the sort test check what a closed form leaves behind.
    void closeSearch()
    {
        if (auto *form = desk::common::findChildForm<TFormRicercaAnnunci>())
            form->close();
        tests::TestMainWindowServices::processDeletions();
    }
    desk::data::MemTable &table() { return dataModule.memTableAnnunci(); }
    // A set makes the comparison ignore row order; the sort tests read visibleIds() directly when
    // order matters.
    std::set<int> shown() const
    {
        const QList<int> ids = dataModule.memTableAnnunci().visibleIds();
        return {ids.begin(), ids.end()};
    }
    // EXPECT rather than ASSERT: a missing widget is reported by name and null is returned, so the
    // test goes on.
    template <typename W> W *child(QObject *form, const char *name)
    {
        W *w = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void clickTitle(TFormRicercaAnnunci *form, const QString &field)
    {
        form->DBGridAnnunciTitleClick(form->grid()->columnOfField(field));
    }

    tests::TestDatabase database;
    // Members are built in declaration order. The database is declared first, so its connection
    // exists before the services and the data module receive it.
    Services services{database.db()};
    // Replies are queued before the call that asks, and last() holds the most recent message with
    // its text, title, icon and default reply.
    tests::ScriptedPrompter prompter;
    desk::data::TDataModuleQueryComposte dataModule{database.db(), tests::progressWindows(nullptr)};
    int rossi = 0;
    int bianchi = 0;
};

// A case's name becomes both its printed form and its test name. Its expected indexes point into
// the six listings that ShowTheRowsOfTheBar inserts.
struct FilterCase {
    const char *name;
    std::function<void(QObject *bar)> set;
    std::vector<int> expected; // indexes into the fixture's listings
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListingSearchFilterCases : public ListingSearchTest,
                                 public ::testing::WithParamInterface<FilterCase> {};

// Six listings are inserted in a fixed order, so each case can name its expected rows by position
// in ids. The button is clicked as a widget, so the bar's own wiring applies the filter.
TEST_P(ListingSearchFilterCases, ShowTheRowsOfTheBar)
{
    // 0: active sale at 150000 with no priority; 1: inactive; 2: 150000.5, priority 0;
    // 3: 200000, priority 5, in D'Arco; 4: 200000.4, let; 5: 99999, locality L'ARCO.
    const QList<int> ids = {
        listing({}),
        listing({.inactive = "S"}),
        listing({.price = 150000.5, .priority = 0}),
        listing({.town = kDArco, .price = 200000, .priority = 5}),
        listing({.listingType = 2, .price = 200000.4}),
        listing({.price = 99999, .locality = "L'ARCO"}),
    };
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    GetParam().set(bar);
    child<QPushButton>(bar, "ButtonFiltra")->click();
    std::set<int> expected;
    // Each index is mapped to the generated id; for example {2} becomes the id of the 150000.5
    // listing with priority 0.
    for (int i : GetParam().expected)
        expected.insert(ids[i]);
    EXPECT_EQ(shown(), expected);
}

QComboBox *combo(QObject *bar, const char *name)
{
    return bar->findChild<QComboBox *>(QString::fromLatin1(name));
}

// findText gives -1 for text that is not in the list, and setCurrentIndex(-1) clears the choice. A
// misspelt text therefore leaves the field empty instead of failing.
void choose(QObject *bar, const char *name, const QString &text)
{
    QComboBox *list = combo(bar, name);
    list->setCurrentIndex(list->findText(text));
}

void bound(QObject *bar, const char *name, double value)
{
    bar->findChild<QDoubleSpinBox *>(QString::fromLatin1(name))->setValue(value);
}

// The cases use the bar's status list by position: index 1 shows only the inactive listing, and
// index 2 shows all six. A listing type chosen as "VENDITA" finds the default type 1 rows, and
// "AFFITTO" finds the type 2 row.
INSTANTIATE_TEST_SUITE_P(
    Bar, ListingSearchFilterCases,
    ::testing::Values(
        FilterCase{"DefaultsShowOnlyActiveListings", [](QObject *) {}, {0, 2, 3, 4, 5}},
        FilterCase{"AllWithNoPriorityFiltersNothing",
                   [](QObject *b) { combo(b, "ComboBoxStatoAnnunci")->setCurrentIndex(2); },
                   {0, 1, 2, 3, 4, 5}},
        FilterCase{"InactiveOnly",
                   [](QObject *b) { combo(b, "ComboBoxStatoAnnunci")->setCurrentIndex(1); },
                   {1}},
        FilterCase{"PriceBoundsAreTruncated",
                   [](QObject *b) {
                       // Both bounds are truncated to whole units: 150000.99 becomes 150000 and
                       // 200000.5 becomes 200000. Listings 0 (150000), 2 (150000.5) and 3 (200000)
                       // fall inside. Listing 4 (200000.4) is above the bound, 5 (99999) is below
                       // it, and 1 is inactive.
                       bound(b, "EditPrezzoMin", 150000.99);
                       bound(b, "EditPrezzoMax", 200000.5);
                   },
                   {0, 2, 3}},
        FilterCase{"DoNotPublish",
                   [](QObject *b) { choose(b, "ComboBoxPriorita", "Non Pubblicare"); },
                   {2}},
        FilterCase{"Publishable",
                   [](QObject *b) { choose(b, "ComboBoxPriorita", "Pubblicabili"); },
                   {0, 3, 4, 5}},
        FilterCase{"ATownWithAnApostrophe",
                   [](QObject *b) { choose(b, "EditComune", "ALBIANO D'IVREA"); },
                   {3}},
        FilterCase{"ALocalityWithAnApostrophe",
                   [](QObject *b) { combo(b, "EditLocalita")->setEditText("L'ARCO"); },
                   {5}},
        // Regression: "VENDITA" never equalled the stored "Vendita", so the list found nothing.
        FilterCase{"TheListingTypeFindsSaleListings",
                   [](QObject *b) { choose(b, "EditTipAnnuncio", "VENDITA"); },
                   {0, 2, 3, 5}},
        FilterCase{
            "LetListings", [](QObject *b) { choose(b, "EditTipAnnuncio", "AFFITTO"); }, {4}}),
    [](const auto &info) { return std::string(info.param.name); });

// The town ABANO TERME and a maximum of 200000, with the default active-only status, leave just
// the cheap listing. Pressing Delete in a list clears it and filters again without the button,
// while the other clauses still apply.
TEST_F(ListingSearchTest, TheDeleteKeyInAListEmptiesItAndKeepsTheOtherClauses)
{
    const int cheap = listing({.price = 100000});
    const int dear = listing({.price = 300000});
    const int inactive = listing({.price = 100000, .inactive = "S"});
    listing({.town = kDArco, .price = 100000});
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    choose(bar, "EditComune", "ABANO TERME");
    bound(bar, "EditPrezzoMax", 200000);
    form->ButtonFiltraClick();
    EXPECT_EQ(shown(), (std::set<int>{cheap}));
    // The status list cleared: inactive listings come back, the town and price stay.
    QTest::keyClick(combo(bar, "ComboBoxStatoAnnunci"), Qt::Key_Delete);
    EXPECT_EQ(combo(bar, "ComboBoxStatoAnnunci")->currentIndex(), -1);
    EXPECT_EQ(shown(), (std::set<int>{cheap, inactive}));
    QTest::keyClick(combo(bar, "EditComune"), Qt::Key_Delete);
    // After the town is cleared, the three listings at 100000 show, including the inactive one and
    // the one in D'Arco. The 300000 listing stays out because of the price bound.
    EXPECT_EQ(shown().size(), 3u) << "every town, price still bounded";
    EXPECT_FALSE(shown().count(dear));
}

TEST_F(ListingSearchTest, ListsHoldOnlyValuesOfListingsAndReloadWithoutRefiltering)
{
    listing({.locality = "CENTRO"});
    listing({.client = bianchi, .town = kDArco});
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    QStringList towns;
    for (int i = 0; i < combo(bar, "EditComune")->count(); ++i)
        towns << combo(bar, "EditComune")->itemText(i);
    // The town list holds only towns some listing uses, in alphabetical order; each client list
    // entry likewise comes from a listing.
    EXPECT_EQ(towns, (QStringList{"ABANO TERME", "ALBIANO D'IVREA"}));
    EXPECT_EQ(combo(bar, "EditCliente")->count(), 2);
    EXPECT_EQ(combo(bar, "EditLocalita")->itemText(0), "CENTRO");

    // Choosing bianchi and filtering leaves just bianchi's D'Arco listing.
    ASSERT_TRUE(form->selectClient(bianchi));
    form->ButtonFiltraClick();
    ASSERT_EQ(shown().size(), 1u);
    // Committed by this seat after the opening: the lists read afresh hold it.
    listing({.locality = "PERIFERIA"});
    // Refreshing reloads the lists from the database, so the new PERIFERIA locality appears. The
    // client choice is cleared, yet the rows shown are not filtered again, and the count stays at
    // 1.
    form->refreshListingSearch();
    EXPECT_EQ(combo(bar, "EditCliente")->currentIndex(), -1) << "the choice is lost";
    EXPECT_EQ(shown().size(), 1u) << "the filter applied stays";
    EXPECT_GE(combo(bar, "EditLocalita")->findText("PERIFERIA"), 0);
}

// Regression: the lists offer localities and references in capitals, and the filter compared
// them exactly with what the listings keep (as typed, or as the portal sent them).
TEST_F(ListingSearchTest, ALocalityOrReferenceFromTheListsFindsListingsInAnyCase)
{
    const int centre = listing({.locality = "Centro Storico"});
    const int other = listing({.locality = "PERIFERIA"});
    {
        platform::db::Transaction t(database.db());
        // The reference is rewritten in mixed case, so it differs in case from the capitals the
        // reference list offers.
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set RIFERIMENTO='rif-Sud' where "
                                       "ID_ANNUNCIO_IMMOBILE=?",
                                       {other});
        t.commit();
    }
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    choose(bar, "EditLocalita", "CENTRO STORICO");
    ASSERT_EQ(combo(bar, "EditLocalita")->currentText(), "CENTRO STORICO");
    form->ButtonFiltraClick();
    EXPECT_EQ(shown(), (std::set<int>{centre}));
    // The locality is cleared first, so only the reference clause decides the second filter.
    combo(bar, "EditLocalita")->setEditText(QString());
    choose(bar, "EditRiferimento", "RIF-SUD");
    ASSERT_EQ(combo(bar, "EditRiferimento")->currentText(), "RIF-SUD");
    form->ButtonFiltraClick();
    EXPECT_EQ(shown(), (std::set<int>{other}));
}

// Regression: the keypad's '.' typed in a price bound grouped thousands: "150000.50" became
// 15.000.050.
TEST_F(ListingSearchTest, ADotTypedInAPriceBoundIsTheDecimalMark)
{
    const int cheap = listing({.price = 149000});
    listing({.price = 151000});
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    auto *max = child<QDoubleSpinBox>(bar, "EditPrezzoMax");
    max->setFocus();
    max->selectAll();
    // The keys go through tests::typePrice and Return commits them. The bound must read 150000.5,
    // which keeps the 149000 listing and drops the 151000 one.
    tests::typePrice(max, "150000#50");
    QTest::keyClick(max, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(max->value(), 150000.5);
    EXPECT_EQ(shown(), (std::set<int>{cheap}));
}

// Regression: every '.' typed in a price bound became the decimal mark: "150.000,5" filtered
// as 150,00, and the bar showed the wrong list without a word.
TEST_F(ListingSearchTest, APriceBoundTypedWithThousandsDotsKeepsItsValue)
{
    const int below = listing({.price = 249999});
    const int above = listing({.price = 250001});
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    // Each entry of tests::typedPrices() is typed into both bounds over a full selection, so it
    // replaces the previous text and must commit to its listed value. The bound is then reset to 0
    // before the other spin box is tested.
    for (const char *name : {"EditPrezzoMin", "EditPrezzoMax"}) {
        auto *bound = child<QDoubleSpinBox>(bar, name);
        for (const tests::TypedPrice &typed : tests::typedPrices()) {
            SCOPED_TRACE(std::string(name) + " " + typed.keys);
            bound->setFocus();
            bound->selectAll();
            tests::typePrice(bound, typed.keys);
            QTest::keyClick(bound, Qt::Key_Return);
            EXPECT_DOUBLE_EQ(bound->value(), typed.value);
        }
        bound->setValue(0);
    }
    auto *max = child<QDoubleSpinBox>(bar, "EditPrezzoMax");
    max->setFocus();
    max->selectAll();
    tests::typePrice(max, "250.000");
    QTest::keyClick(max, Qt::Key_Return);
    // "250.000" as the maximum keeps 249999 and drops 250001, so the dot is read as a thousands
    // mark.
    EXPECT_EQ(shown(), (std::set<int>{below}));
    auto *min = child<QDoubleSpinBox>(bar, "EditPrezzoMin");
    // With the maximum back at 0, the 250001 listing still appears once the minimum is set, so a
    // zero bound does not filter.
    max->setValue(0);
    min->setFocus();
    min->selectAll();
    tests::typePrice(min, "250.000");
    QTest::keyClick(min, Qt::Key_Return);
    EXPECT_EQ(shown(), (std::set<int>{above}));
}

// The listings are inserted as a (300000), b (100000) and c (200000). The first price click sorts
// ascending (b, c, a), the second sorts descending (a, c, b). Clicking another column keeps the
// descending state, and sorting by reference gives c, b, a. Reopening restores that field and
// state. One more click returns to load order, and that unsorted state also survives a reopening.
TEST_F(ListingSearchTest, TheSortCyclesAndComesBackAfterReopening)
{
    const int a = listing({.price = 300000});
    const int b = listing({.price = 100000});
    const int c = listing({.price = 200000});
    TFormRicercaAnnunci *form = openSearch();
    clickTitle(form, "PREZZO");
    EXPECT_EQ(table().visibleIds(), (QList<int>{b, c, a}));
    clickTitle(form, "PREZZO");
    EXPECT_EQ(table().visibleIds(), (QList<int>{a, c, b}));
    clickTitle(form, "RIFERIMENTO"); // keeps descending
    EXPECT_EQ(table().visibleIds(), (QList<int>{c, b, a}));
    closeSearch();

    form = openSearch();
    EXPECT_EQ(form->grid()->sortCycle().sortedField(), "RIFERIMENTO");
    EXPECT_EQ(form->grid()->sortCycle().state(), SortState::Descending);
    EXPECT_EQ(table().visibleIds(), (QList<int>{c, b, a}));
    clickTitle(form, "RIFERIMENTO");
    EXPECT_EQ(table().visibleIds(), (QList<int>{a, b, c})) << "load order";
    closeSearch();

    form = openSearch();
    EXPECT_EQ(form->grid()->sortCycle().state(), SortState::Unsorted);
    EXPECT_EQ(table().visibleIds(), (QList<int>{a, b, c}));
}

TEST_F(ListingSearchTest, AMemoColumnRefusesToSort)
{
    listing({});
    TFormRicercaAnnunci *form = openSearch();
    form->setWindowTitle("Elenco Annunci");
    // The description column cannot be sorted; the refusal is shown with the form's window title
    // as its caption.
    clickTitle(form, "DESCRIZIONE");
    EXPECT_EQ(prompter.last().text, "L'ordinamento su questo campo non è possibile");
    EXPECT_EQ(prompter.last().title, "Elenco Annunci");
}

TEST_F(ListingSearchTest, SavedParametersRoundTripByteForByteAndApplyTheFilter)
{
    listing({.town = kDArco, .locality = "LOCALITÀ BASSA"});
    const int other = listing({.client = bianchi});
    TFormRicercaAnnunci *form = openSearch();
    QObject *bar = form->filterBar();
    choose(bar, "EditCliente", "ROSSI MARIO");
    choose(bar, "EditComune", "ALBIANO D'IVREA");
    combo(bar, "EditLocalita")->setEditText("LOCALITÀ BASSA");
    bound(bar, "EditPrezzoMin", 150000.99);
    combo(bar, "ComboBoxStatoAnnunci")->setCurrentIndex(2);
    tests::TempDir folder;
    const QString path = folder.file("ricerca.par");
    form->saveFilterParameters(path);
    const QByteArray bytes = tests::readFile(path);
    // The file is written in a single-byte encoding, with one byte for each accented letter and CR
    // LF line ends. The key keeps its accent just as the value does.
    EXPECT_TRUE(bytes.contains("Localit\xE0=LOCALIT\xC0 BASSA\r\n"));
    EXPECT_TRUE(bytes.contains("Cliente=ROSSI MARIO\r\n"));

    // Cancelling the parameters removes the client clause, so bianchi's listing shows again.
    form->MenuAnnullaParametriClick();
    EXPECT_TRUE(shown().count(other));
    form->loadFilterParameters(path);
    EXPECT_EQ(combo(bar, "EditCliente")->currentText(), "ROSSI MARIO");
    EXPECT_EQ(combo(bar, "ComboBoxStatoAnnunci")->currentIndex(), 2);
    EXPECT_FALSE(shown().count(other)) << "loading applies the filter";
    // Only rossi's D'Arco listing passes: its default price 150000 meets the minimum, which
    // 150000.99 truncates to 150000, and the status at index 2 admits both states.
    EXPECT_EQ(shown().size(), 1u) << "the bound is truncated: 150000 >= 150000";
    form->saveFilterParameters(path);
    // Saving the loaded parameters again must give exactly the same bytes, so a load followed by a
    // save loses nothing.
    EXPECT_EQ(tests::readFile(path), bytes);
}

TEST_F(ListingSearchTest, AClientTheFileNamesButTheListLacksLoadsWithNoChoice)
{
    listing({});
    TFormRicercaAnnunci *form = openSearch();
    tests::TempDir folder;
    const QString path = folder.file("ricerca.par");
    // The client VERDI LUIGI is not in the list, so it loads as no choice. The lower-case town is
    // matched against the list ignoring case and shown in the list's capitals, and the single
    // listing still passes.
    tests::writeFile(path, "[Ricerca Annunci]\r\nCliente=VERDI LUIGI\r\nComune=abano terme\r\n");
    form->loadFilterParameters(path);
    QObject *bar = form->filterBar();
    EXPECT_EQ(combo(bar, "EditCliente")->currentIndex(), -1);
    EXPECT_EQ(combo(bar, "EditComune")->currentText(), "ABANO TERME") << "found ignoring case";
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(ListingSearchTest, ShowMatchesHandsTwoThousandRequestsToTheRequestSearch)
{
    const int id = listing({});
    {
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        for (int i = 0; i < 2000; ++i)
            records.request(bianchi);
        // Every request's minimum price is set to 0, so with the sample requests' other values
        // each one matches the listing. The hand-over must then carry all 2000 of them.
        platform::db::executeStatement(t, "update RICHIESTE set PREZZO_MIN=0");
        t.commit();
    }
    int viewerListing = -1;
    QString viewerCaption;
    desk::data::MemTable &requests = dataModule.memTableRichieste();
    // Only the request match-view command is kept: its first id is the listing and its text is the
    // viewer's caption.
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name != "showMatchView Requests")
            return;
        viewerListing = call.ids.value(0);
        viewerCaption = call.text;
    };
    TFormRicercaAnnunci *form = openSearch();
    ASSERT_TRUE(table().locate(id));
    form->findChild<QPushButton *>("ButtonIncroci")->click();
    EXPECT_EQ(viewerListing, id);
    EXPECT_EQ(viewerCaption,
              QStringLiteral("Elenco Richieste incrociati su Annuncio RIF-%1").arg(id));
    // All 2000 matching requests reach the request table and its filled view before the hand-over,
    // with none dropped.
    EXPECT_EQ(requests.filledView().ids().size(), 2000);
    EXPECT_EQ(requests.recordCount(), 2000);
}

TEST_F(ListingSearchTest, ACommandOnAListingWithoutMatchesSaysSo)
{
    listing({.price = 900000}); // above every request's maximum
    int handedOver = 0;
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name == "handOverListingMailing" || call.name == "showMatchView Requests")
            ++handedOver;
    };
    TFormRicercaAnnunci *form = openSearch();
    form->setWindowTitle("Elenco Annunci");
    // Both commands are called through member-function pointers. Each must show the same error and
    // hand nothing to the main window.
    for (const auto command :
         {&TFormRicercaAnnunci::showMatches, &TFormRicercaAnnunci::mailMatches}) {
        (form->*command)();
        EXPECT_EQ(prompter.last().text, "Nessuna richiesta si incrocia con l'annuncio corrente");
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    }
    EXPECT_EQ(handedOver, 0);
}

TEST_F(ListingSearchTest, SendingClosesTheRequestSearchThenHandsOverTheMatches)
{
    const int id = listing({});
    int request = 0;
    {
        platform::db::Transaction t(database.db());
        request = SampleRecords(t).request(bianchi);
        platform::db::executeStatement(t, "update RICHIESTE set PREZZO_MIN=0");
        t.commit();
    }
    QStringList log;
    Follower requestSearch(ListingSaveReceiver::Role::RequestSearch, log);
    // Mailings are written into the same log as the Follower's "closed" entries. The expected log
    // therefore shows the request search told of the listing before the mailing receives the
    // listing id and the request id.
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name == "handOverListingMailing")
            log << QStringLiteral("mailing %1 %2").arg(call.ids.value(0)).arg(call.ids.value(1));
    };
    TFormRicercaAnnunci *form = openSearch();
    form->findChild<QPushButton *>("ButtonInviaEMail")->click();
    EXPECT_EQ(log, (QStringList{QStringLiteral("closed %1").arg(id),
                                QStringLiteral("mailing %1 %2").arg(id).arg(request)}));
}

TEST_F(ListingSearchTest, DeleteLeavesNoDependentRowAndClosesTheRequestSearch)
{
    const int id = listing({});
    const int kept = listing({});
    {
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        const int request = records.request(bianchi);
        records.photo(id);
        records.video(id);
        records.message(id, request);
        records.appointment(id, request);
        records.queueEntry(records.magazine("Case"), id);
        t.commit();
    }
    QStringList log;
    Follower requestSearch(ListingSaveReceiver::Role::RequestSearch, log);
    // The request table is opened first, so the test can see the deletion close it.
    dataModule.memTableRichieste().open();
    TFormRicercaAnnunci *form = openSearch();
    ASSERT_TRUE(table().locate(id));
    prompter.queueReply(Reply::Yes);
    form->deleteListing();
    // The confirmation has a warning icon and No as its default reply. The queued Yes is what lets
    // the deletion go on.
    EXPECT_EQ(prompter.last().text, "Conferma l'eliminazione dell'annuncio corrente?\r\r"
                                    "ATTENZIONE! L'eliminazione è IRREVERSIBILE!");
    EXPECT_EQ(prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    for (const char *tableName : {"ANNUNCI_IMMOBILI", "PHOTOGALLERY", "VIDEOGALLERY",
                                  "RICHIESTE_EMAIL", "APPUNTAMENTI", "INVII_RIVISTA"}) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ID_ANNUNCIO_IMMOBILE=?")
                            .arg(QString::fromLatin1(tableName)),
                        {id}),
                  0)
            << tableName;
    }
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?", {kept}),
              1);
    // Only the other listing remains shown, the request-search follower is told of the deleted id,
    // and the request table ends up closed.
    EXPECT_EQ(table().visibleIds(), QList<int>{kept});
    EXPECT_EQ(log, QStringList{QStringLiteral("closed %1").arg(id)});
    EXPECT_FALSE(dataModule.memTableRichieste().isOpen());
}

TEST_F(ListingSearchTest, DeleteAnsweredNoChangesNothing)
{
    const int id = listing({});
    TFormRicercaAnnunci *form = openSearch();
    prompter.queueReply(Reply::No);
    form->deleteListing();
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?", {id}), 1);
    EXPECT_EQ(table().visibleIds(), QList<int>{id});
}

// Regression: the listing editor kept the deleted listing open and could write to it.
TEST_F(ListingSearchTest, DeleteClosesTheEditorHoldingTheListingFirst)
{
    const int id = listing({});
    TFormRicercaAnnunci *form = openSearch();
    auto *editor = desk::common::openChildForm<desk::listings::TFormInsVarAnnunci>();
    editor->editListing(id);
    QPointer<desk::listings::TFormInsVarAnnunci> watched(editor);
    prompter.queueReply(Reply::Yes);
    form->deleteListing();
    // The editor is deleted later, so deferred deletions must be processed before the guarded
    // pointer can read null.
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(watched.isNull()) << "the editor is gone";
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?", {id}), 0);
}

TEST_F(ListingSearchTest, DeleteStopsWhileTheEditorOfTheListingStaysOpen)
{
    const int id = listing({});
    TFormRicercaAnnunci *form = openSearch();
    auto *editor = desk::common::openChildForm<desk::listings::TFormInsVarAnnunci>();
    editor->editListing(id);
    editor->findChild<QLineEdit *>("EditRIFERIMENTO")->setText("CAMBIATO"); // unsaved change
    // The first reply confirms the deletion. The second answers the editor's question about its
    // unsaved change, and Cancel keeps the editor open, so the deletion stops with an error and
    // the row stays.
    prompter.queueReply(Reply::Yes);                                        // delete
    prompter.queueReply(Reply::Cancel); // the editor keeps its changes
    form->deleteListing();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?", {id}), 1);
    EXPECT_TRUE(desk::common::findChildForm<desk::listings::TFormInsVarAnnunci>());
    EXPECT_EQ(table().visibleIds(), QList<int>{id});
    // Queued for TearDown, where closing every child form asks the editor again; No discards the
    // change.
    prompter.queueReply(Reply::No); // closing at the end drops the change
}

TEST_F(ListingSearchTest, DeletingTheLastRowShownDisablesEveryRowAction)
{
    listing({});
    TFormRicercaAnnunci *form = openSearch();
    EXPECT_TRUE(form->findChild<QPushButton *>("ButtonAnnuncio")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton *>("ButtonInviaEMail")->isEnabled());
    prompter.queueReply(Reply::Yes);
    form->deleteListing();
    for (const char *name : {"ButtonAnnuncio", "ButtonIncroci", "ButtonCliente", "ButtonInviaEMail",
                             "ButtonAppuntamento"})
        EXPECT_FALSE(form->findChild<QPushButton *>(name)->isEnabled()) << name;
    // Once the last shown row is deleted, every menu entry except the new-listing one is disabled.
    // Separators are skipped because they carry no action of their own.
    for (QAction *item : form->menu().menu->actions()) {
        if (item->isSeparator())
            continue;
        EXPECT_EQ(item->isEnabled(), item == form->menu().nuovoAnnuncio)
            << item->text().toStdString();
    }
    EXPECT_TRUE(form->findChild<QPushButton *>("ButtonNuovoAnnuncio")->isEnabled());
}

TEST_F(ListingSearchTest, RowCommandsAreOfferedAndOnlyTheHtmlExport)
{
    listing({});
    TFormRicercaAnnunci *form = openSearch();
    EXPECT_TRUE(form->menu().vaiAllAnnuncio->isEnabled());
    EXPECT_TRUE(form->menu().nuovoAppuntamento->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton *>("ButtonAppuntamento")->isEnabled());
    EXPECT_TRUE(form->menu().nuovaRichiesta->isEnabled());
    EXPECT_TRUE(form->menu().mostraIncroci->isEnabled());
    EXPECT_TRUE(form->menu().esportaHtml->isEnabled());
    // Among the export entries, the HTML one is the only one tested enabled; positions 0, 2 and 3
    // are expected disabled.
    EXPECT_FALSE(form->menu().exports[0]->isEnabled());
    EXPECT_FALSE(form->menu().exports[2]->isEnabled());
    EXPECT_FALSE(form->menu().exports[3]->isEnabled());
}

TEST_F(ListingSearchTest, AllShownSheetsPassTheFilteredIdsInGridOrder)
{
    const int a = listing({.price = 300000});
    const int b = listing({.price = 100000});
    listing({.inactive = "S"});
    const int c = listing({.price = 200000});
    QStringList printed;
    // The command text is split at its first '|': the sheet's caption comes before it, and the
    // comma-joined listing ids after it. The first id of the call is the sheet's number, 2 for
    // sheets[1] and 3 for sheets[2].
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name != "printListingSheets")
            return;
        const QString item = call.text.section(QLatin1Char('|'), 0, 0);
        const QString ids = call.text.section(QLatin1Char('|'), 1);
        printed << QStringLiteral("%1|%2|%3").arg(item).arg(call.ids.value(0)).arg(ids);
    };
    TFormRicercaAnnunci *form = openSearch();
    clickTitle(form, "PREZZO");
    table().locate(c);
    const auto &sheets = form->menu().sheets;
    // After the price sort the grid shows b, c, a, and the inactive listing is left out. "All
    // shown" passes those ids in that order, while "current" passes only c, and the current row is
    // not moved.
    sheets[1].allShown->trigger();
    sheets[2].current->trigger();
    EXPECT_EQ(
        printed,
        (QStringList{QStringLiteral("Scheda Annuncio per Cliente|2|%1,%2,%3").arg(b).arg(c).arg(a),
                     QStringLiteral("Scheda Annuncio per Vetrina|3|%1").arg(c)}));
    EXPECT_EQ(table().currentId(), c) << "the current row stays";

    // With one row shown the sub-item is off when its menu opens.
    QObject *bar = form->filterBar();
    // A maximum of 100000 leaves only b. When the sheet menu is about to show, its "all shown"
    // item is disabled with a single row, and "current" stays enabled.
    bound(bar, "EditPrezzoMax", 100000);
    form->ButtonFiltraClick();
    emit sheets[0].menu->aboutToShow();
    EXPECT_FALSE(sheets[0].allShown->isEnabled());
    EXPECT_TRUE(sheets[0].current->isEnabled());
}

TEST_F(ListingSearchTest, ExportWritesTheExportGridsColumnsOfTheRowsShown)
{
    listing({});
    listing({.inactive = "S"});
    TFormRicercaAnnunci *form = openSearch();
    // The default filter leaves one of the two listings, and the column list follows the export
    // grid's visible columns in screen order.
    form->EsportaClick(platform::gridexport::ExportFormat::Html, true);
    EXPECT_EQ(services.exportedColumns,
              (QStringList{"Cliente", "Tipol. Immobile", "Tipol. Annuncio", "Comune", "Località",
                           "Riferimento", "Prezzo", "Note Prezzo", "Super. MQ", "Descrizione",
                           "Data Inserimento", "Data Ult. Modifica"}));
    EXPECT_EQ(services.exportedRows, 1);
    EXPECT_TRUE(services.exportedQuick);
    EXPECT_TRUE(services.calls().contains("exportGrid Annunci"));
}

TEST_F(ListingSearchTest, TheDragTextIsTheRowsFieldsAsShown)
{
    const int id = listing({.rooms = 3.5, .photos = "S"});
    const int bare = listing({});
    TFormRicercaAnnunci *form = openSearch();
    table().locate(id);
    // The fields are the id, the reference, the room count with a comma as decimal mark, the town
    // and the photo flag, joined by '|'. A null room count leaves an empty field, as the second
    // listing shows.
    EXPECT_EQ(form->currentDragText(), QStringLiteral("%1|RIF-%1|3,5|ABANO TERME|S").arg(id));
    table().locate(bare);
    EXPECT_EQ(form->currentDragText(), QStringLiteral("%1|RIF-%1||ABANO TERME|N").arg(bare));
}

// A drag needs the left button alone with no modifiers, 1 as the third argument, and the magazine
// window open. It also needs a move of at least 10 pixels along one axis: (10, 0) and (0, -10)
// start a drag, but (9, 9) does not, even though its diagonal is longer.
TEST(ListingDrag, StartsOnlyWithTheLeftButtonAloneTheMagazineWindowAndTenPixels)
{
    using desk::listings::ListingDrag;
    const QPoint at(100, 100);
    EXPECT_TRUE(ListingDrag::starts(Qt::LeftButton, {}, 1, true, at, at + QPoint(10, 0)));
    EXPECT_TRUE(ListingDrag::starts(Qt::LeftButton, {}, 1, true, at, at + QPoint(0, -10)));
    EXPECT_FALSE(ListingDrag::starts(Qt::LeftButton, {}, 1, true, at, at + QPoint(9, 9)));
    EXPECT_FALSE(ListingDrag::starts(Qt::LeftButton, {}, 1, false, at, at + QPoint(20, 0)))
        << "the magazine window closed";
    EXPECT_FALSE(ListingDrag::starts(Qt::LeftButton, {}, 0, true, at, at + QPoint(20, 0)));
    EXPECT_FALSE(
        ListingDrag::starts(Qt::LeftButton | Qt::RightButton, {}, 1, true, at, at + QPoint(20, 0)));
    EXPECT_FALSE(
        ListingDrag::starts(Qt::LeftButton, Qt::ShiftModifier, 1, true, at, at + QPoint(20, 0)));
    // A copy ends with no message; other outcomes map to the texts below.
    EXPECT_EQ(ListingDrag::endMessage(Qt::CopyAction), "");
    EXPECT_EQ(ListingDrag::endMessage(Qt::IgnoreAction), "Drop cancelled");
    EXPECT_EQ(ListingDrag::endMessage(Qt::LinkAction), "Scrap file created successfully");
    EXPECT_EQ(ListingDrag::endMessage(Qt::MoveAction), "Can't drop - unknown reason.");
}

TEST_F(ListingSearchTest, TheLockButtonFollowsAndWritesTheStartOption)
{
    listing({});
    {
        platform::db::Transaction t(database.db());
        // AUTO_FORM set to 1 before the form opens must show the lock button checked. Clicking the
        // button clears the option to 0 in the database.
        platform::db::executeStatement(t, "update OPZIONI set AUTO_FORM=1 where ID=0");
        t.commit();
    }
    TFormRicercaAnnunci *form = openSearch();
    EXPECT_TRUE(form->lockButton()->isChecked());
    form->lockButton()->click();
    EXPECT_EQ(count("select AUTO_FORM from OPZIONI where ID=0"), 0);
}

TEST_F(ListingSearchTest, AMatchViewHidesTheBarAndLinksANewAppointmentToTheRequest)
{
    const int id = listing({});
    QList<std::pair<int, int>> made;
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name == "prepareAppointment")
            made.append({call.ids.value(0), call.ids.value(1)});
    };
    TFormRicercaAnnunci *form = openSearch();
    // Before the match view, the appointment carries the listing and the kLinkKept value. After
    // setMatchView(77) it carries the listing and 77, the bar is hidden and the form is no longer
    // a full list.
    form->newAppointment();
    form->setMatchView(77);
    EXPECT_FALSE(form->isFullList());
    EXPECT_TRUE(form->filterBar()->isHidden());
    form->newAppointment();
    EXPECT_EQ(made,
              (QList<std::pair<int, int>>{{id, tests::RecordedCommands::kLinkKept}, {id, 77}}));
}

TEST_F(ListingSearchTest, TheNavigatorCountsTheRowsShown)
{
    listing({});
    listing({});
    listing({.inactive = "S"});
    TFormRicercaAnnunci *form = openSearch();
    // The inactive listing is outside the default filter, so the navigator counts two rows, starts
    // on the first, and last() moves to number 2.
    EXPECT_EQ(form->navigator()->recordCount(), 2);
    EXPECT_EQ(form->navigator()->recordNumber(), 1);
    form->navigator()->last();
    EXPECT_EQ(form->navigator()->recordNumber(), 2);
}

} // namespace
