// The request search over the data module's real MemTableRichieste: the filter bar on the
// table's rows, the client pick, deletion, the row commands' states.
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/requests/RequestFilterBar.h"
#include "desk/searches/SearchGrid.h"
#include "desk/shell/ShellCommands.h"
#include "tests/desk/common/TypedPrices.h"
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

using desk::common::MessageIcon;
using desk::common::Reply;
using desk::data::MemTable;
using desk::requests::TFormRicercaRichieste;

// Fixture that writes three towns, three clients and three requests to the test database, then
// gives the data module to the services. The tests read the module's MemTableRichieste directly
// through table().
class RequestSearchTest : public ::testing::Test {
protected:
    RequestSearchTest()
    {
        // The data module is built before any record is written and is registered with the
        // services before any form is opened.
        m_module = new desk::data::TDataModuleQueryComposte(
            m_db.db(), tests::progressWindows(&m_mainWindow), &m_mainWindow);
        m_services.setDataModule(m_module);
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        // All three town names begin with "ROMA". One is a zone of it and one is only a longer
        // name, and the town filter test tells these two apart.
        m_rome = records.town(QStringLiteral("ROMA"));
        m_romeCentre = records.town(QStringLiteral("ROMA (ZONA CENTRO)"));
        m_romano = records.town(QStringLiteral("ROMANO"));
        m_rossi = records.client(QStringLiteral("ROSSI MARIO"));
        m_bianchi = records.client(QStringLiteral("BIANCHI ANNA"));
        m_verdi = records.client(QStringLiteral("VERDI LUCA")); // no request
        // Rossi owns r1 and r2, and Bianchi owns r3. r2 has a negative minimum, and r3 passes a
        // zero minimum, which request() leaves unset.
        m_r1 = request(records, m_rossi, {m_rome}, 100000, 200000);
        m_r2 = request(records, m_rossi, {m_romeCentre}, -50, 300000);
        m_r3 = request(records, m_bianchi, {m_romano}, 0, 150000);
        // The records are committed first, because setChanged opens and commits its own
        // transaction for each update.
        t.commit();
        // The change times sit around the midnight that ends 10 March. r1 is half a second before
        // it, r2 is exactly at the start of the 11th, and r3 is on the 9th. The date tests depend
        // on these times.
        setChanged(m_r1, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59, 500)));
        setChanged(m_r2, QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
        setChanged(m_r3, QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
    }

    // Child forms are closed and deferred deletions are run while the database, services and
    // module still exist.
    ~RequestSearchTest() override
    {
        m_services.closeAllChildForms();
        tests::TestMainWindowServices::processDeletions();
    }

    // Builds one request with listing and property type ids fixed at 1. Only a nonzero minimum
    // becomes priceMin, so -50 is kept and 0 leaves the request with no minimum. Returns the new
    // request's id.
    static int request(tests::MatchRecords &records, int client, QList<int> towns, double min,
                       double max)
    {
        desk::data::RequestCriteria r;
        r.townIds = std::move(towns);
        r.listingTypeIds = {1};
        r.propertyTypeIds = {1};
        if (min != 0)
            r.priceMin = min;
        r.priceMax = max;
        return records.request(r, client);
    }

    // Writes DATA_ULT_MODIFICA directly in its own committed transaction, so each request carries
    // exactly the given change time.
    void setChanged(int requestId, const QDateTime &when)
    {
        platform::db::Transaction t(m_db.db());
        platform::db::Query q(t, QStringLiteral("update RICHIESTE set DATA_ULT_MODIFICA=:W "
                                                "where ID_RICHIESTA=:ID"));
        q.bindTimestamp(QStringLiteral("W"), when);
        q.bindInt(QStringLiteral("ID"), requestId);
        q.execute();
        t.commit();
    }

    MemTable &table() { return m_module->memTableRichieste(); }
    // Ids of the rows the table currently lets through, sorted so that comparisons ignore the
    // grid's row order.
    QList<int> shown()
    {
        QList<int> ids = table().visibleIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Pending events are processed so that work queued by the opening has run before the test
    // checks anything.
    TFormRicercaRichieste *openFullList()
    {
        TFormRicercaRichieste *search = TFormRicercaRichieste::openFullList();
        QApplication::processEvents();
        return search;
    }

    // Declared first, so it is built before, and destroyed after, the services that take its
    // connection.
    tests::TestDatabase m_db;
    // The shell's commands, for the tests of the openings that go through them.
    desk::shell::ShellCommands m_shell;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    QWidget m_mainWindow;
    desk::data::TDataModuleQueryComposte *m_module = nullptr;
    int m_rome = 0, m_romeCentre = 0, m_romano = 0;
    int m_rossi = 0, m_bianchi = 0, m_verdi = 0;
    int m_r1 = 0, m_r2 = 0, m_r3 = 0;
};

// Opening the full list must set the caption, show all three requests and make vaiAllaRichiesta
// the menu's default. It must also fill a client list that has nothing selected yet.
TEST_F(RequestSearchTest, FullListShowsEveryRequestWithTheBarAndTheCaption)
{
    TFormRicercaRichieste *search = openFullList();
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Elenco Richieste"));
    EXPECT_TRUE(search->isFullList());
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2, m_r3}));
    EXPECT_EQ(search->menu().menu->defaultAction(), search->menu().vaiAllaRichiesta);
    // Only clients with a request are offered.
    QComboBox *clients = search->filterBar()->clientList();
    // Two entries, Rossi and Bianchi. Verdi has no request.
    EXPECT_EQ(clients->count(), 2);
    EXPECT_EQ(clients->findData(m_verdi), -1);
    EXPECT_EQ(clients->currentIndex(), -1);
}

// The end date keeps its whole day (a change at 23:59:59.5 counts), the start date its day
// from midnight.
TEST_F(RequestSearchTest, DateBoundsKeepWholeDaysOnTheTable)
{
    // Up to 10 March keeps r1 (10th at 23:59:59.5) and r3 (9th) but drops r2 (11th at 00:00).
    // Adding a start of 10 March drops r3. After the reset, a start of 11 March keeps only r2,
    // which sits exactly at that midnight.
    TFormRicercaRichieste *search = openFullList();
    desk::requests::RequestFilterBar *bar = search->filterBar();
    bar->toDate()->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r3}));
    bar->fromDate()->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(shown(), (QList<int>{m_r1}));
    search->ButtonAzzeraFiltriClick();
    bar->fromDate()->setDate(QDate(2026, 3, 11));
    EXPECT_EQ(shown(), (QList<int>{m_r2}));
}

TEST_F(RequestSearchTest, DatePresetSetsBothDatesAndFilters)
{
    TFormRicercaRichieste *search = openFullList();
    // Preset 1 anchored on 31 March spans from 28 February to 31 March, which covers every
    // request. Preset 0 anchored on 10 March keeps r1 and r3 but not r2, which changed on the
    // 11th.
    search->filterBar()->applyDatePreset(1, QDate(2026, 3, 31));
    EXPECT_EQ(search->filterBar()->fromDate()->date(), QDate(2026, 2, 28));
    EXPECT_EQ(search->filterBar()->toDate()->date(), QDate(2026, 3, 31));
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2, m_r3}));
    search->filterBar()->applyDatePreset(0, QDate(2026, 3, 10));
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r3}));
}

TEST_F(RequestSearchTest, TownAndPriceFiltersNarrowTheRows)
{
    TFormRicercaRichieste *search = openFullList();
    desk::requests::RequestFilterBar *bar = search->filterBar();
    QComboBox *towns = bar->townList();
    // One entry for each town the fixture created.
    EXPECT_EQ(towns->count(), 3);
    // The town also keeps a request that wants only one of its zones.
    towns->setCurrentIndex(towns->findText(QStringLiteral("ROMA (ZONA CENTRO)")));
    // The town choice is applied by calling FiltroChange after the combo is moved.
    search->FiltroChange();
    EXPECT_EQ(shown(), (QList<int>{m_r2}));
    // A town keeps the requests that want it or one of its zones, not a longer name
    // ("ROMANO") that merely begins with it.
    towns->setCurrentIndex(towns->findText(QStringLiteral("ROMA")));
    search->FiltroChange();
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2}));
    search->ButtonAzzeraFiltriClick();
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2, m_r3}));
    // A negative minimum is a bound as well.
    bar->priceMin()->setValue(-10);
    // With -10 only r1 (minimum 100000) stays. r2's minimum is -50 and r3 has none.
    EXPECT_EQ(shown(), (QList<int>{m_r1}));
    // Back at 0 no minimum bound applies, so r3, which has no minimum, returns. A maximum of
    // 200000 then keeps r1 (200000) and r3 (150000) and drops r2 (300000).
    bar->priceMin()->setValue(0);
    bar->priceMax()->setValue(200000);
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r3}));
}

// Regression: the keypad's '.' typed in a price bound grouped thousands: "150000.50" became
// 15.000.050.
TEST_F(RequestSearchTest, ADotTypedInAPriceBoundIsTheDecimalMark)
{
    TFormRicercaRichieste *search = openFullList();
    QDoubleSpinBox *max = search->filterBar()->priceMax();
    max->setFocus();
    max->selectAll();
    // The Tab press moves the focus away, so the typed text is committed to the spin box before
    // value() is read.
    tests::typePrice(max, "150000#50");
    QTest::keyClick(max, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(max->value(), 150000.5);
}

// Regression: every '.' typed in a price bound became the decimal mark ("250.000" filtered as
// 250,00), and the bar showed the wrong list without a word.
TEST_F(RequestSearchTest, APriceBoundTypedWithThousandsDotsKeepsItsValue)
{
    // Each typed price from the shared table goes into both bounds. The spin box's value and the
    // bar's values() must both match it, so the filter uses the number the box shows.
    desk::requests::RequestFilterBar *bar = openFullList()->filterBar();
    for (QDoubleSpinBox *bound : {bar->priceMin(), bar->priceMax()}) {
        for (const tests::TypedPrice &typed : tests::typedPrices()) {
            // Names the bound and the keys, so a failure shows which case broke.
            SCOPED_TRACE(bound->objectName().toStdString() + " " + typed.keys);
            bound->setFocus();
            bound->selectAll();
            tests::typePrice(bound, typed.keys);
            QTest::keyClick(bound, Qt::Key_Tab);
            EXPECT_DOUBLE_EQ(bound->value(), typed.value);
            const desk::requests::RequestFilterValues values = bar->values();
            EXPECT_DOUBLE_EQ(bound == bar->priceMin() ? values.priceMin : values.priceMax,
                             typed.value);
        }
    }
}

TEST_F(RequestSearchTest, RowCommandsFollowTheFilteredRows)
{
    TFormRicercaRichieste *search = openFullList();
    auto *richiesta = search->findChild<QPushButton *>(QStringLiteral("ButtonRichiesta"));
    auto *nuova = search->findChild<QPushButton *>(QStringLiteral("ButtonNuovaRichiesta"));
    EXPECT_TRUE(richiesta->isEnabled());
    // No request can satisfy a minimum of 999999, so every row is filtered out. The row commands
    // must switch off, while the new-request button stays on.
    search->filterBar()->priceMin()->setValue(999999);
    EXPECT_FALSE(richiesta->isEnabled());
    EXPECT_FALSE(search->menu().esportaHtml->isEnabled());
    EXPECT_FALSE(search->menu().stampaScheda->menuAction()->isEnabled());
    EXPECT_TRUE(nuova->isEnabled());
}

TEST_F(RequestSearchTest, AllRequestSheetsPassTheShownRowsInGridOrder)
{
    QStringList printed;
    // Collects the text of each printRequestSheets command the services record.
    m_services.recordedCommands().onCall = [&printed](const tests::CommandCall &call) {
        if (call.name == "printRequestSheets")
            printed << call.text;
    };
    TFormRicercaRichieste *search = openFullList();
    // Sorted by change time, descending, the grid order is r2 (11th), r1 (10th), r3 (9th).
    // AllShown must pass the ids in that order joined by commas, and Current passes only the
    // table's current id.
    search->grid()->setSort(QStringLiteral("DATA_ULT_MODIFICA"),
                            desk::searches::SortState::Descending);
    search->printSheets(TFormRicercaRichieste::Rows::AllShown);
    search->printSheets(TFormRicercaRichieste::Rows::Current);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], QStringLiteral("%1,%2,%3").arg(m_r2).arg(m_r1).arg(m_r3));
    EXPECT_EQ(printed[1], QString::number(table().currentId()));
    search->filterBar()->clientList()->setCurrentIndex(
        search->filterBar()->clientList()->findData(m_bianchi));
    search->FiltroChange();
    // The menu's aboutToShow is emitted so that it refreshes its items. With only Bianchi's single
    // request left, the item for all requests must be off.
    emit search->menu().stampaScheda->aboutToShow();
    EXPECT_FALSE(search->menu().tutteLeRichieste->isEnabled());
}

TEST_F(RequestSearchTest, NoMatchesSaysSoAndOpensNothing)
{
    TFormRicercaRichieste *search = openFullList();
    // The fixture creates no listing, so nothing matches. No command to show listings may be
    // recorded, and an error prompt is shown instead.
    search->showMatches();
    const bool opened = m_services.recordedCommands().names().contains("showMatchView Listings");
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Nessun annuncio si incrocia con la richiesta corrente"));
    EXPECT_EQ(m_prompter.last().icon, MessageIcon::Error);
}

TEST_F(RequestSearchTest, DeleteAsksFirstThenRemovesTheRequestAndClosesTheListings)
{
    TFormRicercaRichieste *search = openFullList();
    MemTable &listings = m_module->memTableAnnunci();
    // The listings table is opened so the test can check that the confirmed delete closes it.
    listings.open();
    ASSERT_TRUE(table().locate(m_r3));
    // The first reply refuses. The prompt must default to No with a warning icon, and all three
    // rows stay.
    m_prompter.queueReply(Reply::No);
    search->deleteRequest();
    EXPECT_EQ(m_prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(m_prompter.last().icon, MessageIcon::Warning);
    EXPECT_EQ(shown().size(), 3);

    // The second reply confirms. r3 leaves the table and the database, and its client leaves the
    // client list.
    m_prompter.queueReply(Reply::Yes);
    search->deleteRequest();
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2}));
    EXPECT_FALSE(listings.isOpen());
    platform::db::Transaction t(m_db.db());
    EXPECT_FALSE(platform::db::selectValue(
                     t, QStringLiteral("select 1 from RICHIESTE where ID_RICHIESTA=?"), {m_r3})
                     .isValid());
    // Bianchi's only request is gone: the client list no longer offers the client.
    EXPECT_EQ(search->filterBar()->clientList()->findData(m_bianchi), -1);
}

// The pick goes to the window that opened the picker only: a listing editor open on an
// existing listing keeps its client.
TEST_F(RequestSearchTest, ClientPickFiltersThisSearchAndLeavesAnOpenEditorAlone)
{
    // A listing owned by Verdi is written and committed before the editor loads it. The editor's
    // client combo then holds Verdi, and the pick must not change it.
    int listing = 0;
    {
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        desk::data::ListingCriteria l;
        l.townId = m_rome;
        l.listingTypeId = 1;
        l.propertyTypeId = 1;
        listing = records.listing(l, m_verdi);
        t.commit();
    }
    auto *editor = desk::common::openChildForm<desk::listings::TFormInsVarAnnunci>();
    ASSERT_TRUE(editor->editListing(listing));
    auto *editorClient = editor->findChild<QComboBox *>(QStringLiteral("EditCliente"));
    ASSERT_EQ(editorClient->currentData().toInt(), m_verdi);

    TFormRicercaRichieste *search = openFullList();
    // Opens the client picker from this search. The caption of its pick button is checked before a
    // client is located and picked.
    search->ButtonCercaClienteClick();
    auto *picker = desk::common::findChildForm<desk::clients::TFormRicercaClienti>();
    ASSERT_NE(picker, nullptr);
    QApplication::processEvents();
    auto *pick = picker->findChild<QPushButton *>(QStringLiteral("ButtonCliente"));
    EXPECT_EQ(pick->text(), QStringLiteral("Scegli Cliente"));
    ASSERT_TRUE(picker->locateClient(m_bianchi));
    pick->click();
    // Deferred deletions are run so that the closed picker is really gone before the check that
    // none remains.
    tests::TestMainWindowServices::processDeletions();

    EXPECT_EQ(desk::common::findChildForm<desk::clients::TFormRicercaClienti>(), nullptr);
    EXPECT_EQ(search->filterBar()->clientList()->currentData().toInt(), m_bianchi);
    EXPECT_EQ(shown(), (QList<int>{m_r3}));
    EXPECT_EQ(editorClient->currentData().toInt(), m_verdi);
}

// Regression: picking through "Cerca Cliente" a client with no requests left the choice empty,
// and every request showed without a word.
TEST_F(RequestSearchTest, PickingAClientWithoutRequestsShowsNoneAndSaysSo)
{
    TFormRicercaRichieste *search = openFullList();
    ASSERT_EQ(shown().size(), 3);
    // Verdi has no request, yet the client list must select him by name, show no rows and tell the
    // user so.
    search->clientPicked(m_verdi);
    EXPECT_EQ(search->filterBar()->clientList()->currentData().toInt(), m_verdi);
    EXPECT_EQ(search->filterBar()->clientList()->currentText(), QStringLiteral("VERDI LUCA"));
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_FALSE(m_prompter.prompts().empty());
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Nessuna richiesta per il cliente scelto"));
    // A client with requests is said nothing about.
    const size_t said = m_prompter.prompts().size();
    search->clientPicked(m_bianchi);
    EXPECT_EQ(shown(), (QList<int>{m_r3}));
    EXPECT_EQ(m_prompter.prompts().size(), said);
}

// Regression: a listing not saved yet (ID 0) made its match view count as the full list.
TEST_F(RequestSearchTest, AMatchViewOfAnUnsavedListingIsAMatchView)
{
    m_services.useCommands(&m_shell);
    // A match view for listing id 0 with only r2. The form must still count as a match view with
    // the bar hidden, and opening the full list afterwards must turn the same form back into the
    // full list.
    m_shell.showMatchView(desk::common::SearchKind::Requests, 0, {m_r2},
                          QStringLiteral("Elenco Richieste incrociati su Annuncio"));
    QApplication::processEvents();
    TFormRicercaRichieste *search = desk::common::findChildForm<TFormRicercaRichieste>();
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isFullList());
    EXPECT_TRUE(search->filterBar()->isHidden());
    EXPECT_EQ(shown(), (QList<int>{m_r2}));
    openFullList();
    EXPECT_TRUE(search->isFullList());
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(RequestSearchTest, RequestsOfAClientGoThroughTheFullList)
{
    desk::data::MemTable &requests = table();
    // The table is narrowed to r3 first. showRequestsOfClient must still come back as the full
    // list, filtered to Rossi's r1 and r2.
    requests.showView(desk::data::MemTableView::ofRecords({m_r3}));
    TFormRicercaRichieste *search = TFormRicercaRichieste::showRequestsOfClient(m_rossi);
    EXPECT_TRUE(search->isFullList());
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r2}));
}

TEST_F(RequestSearchTest, MatchViewHidesTheBarAndKeepsTheListing)
{
    m_services.useCommands(&m_shell);
    // A match view for listing 42 with r1 and r3. The form keeps the listing id and the caption it
    // was given, and shows only those two rows.
    m_shell.showMatchView(desk::common::SearchKind::Requests, 42, {m_r1, m_r3},
                          QStringLiteral("Elenco Richieste incrociati su Annuncio X1"));
    QApplication::processEvents();
    TFormRicercaRichieste *search = desk::common::findChildForm<TFormRicercaRichieste>();
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isFullList());
    EXPECT_EQ(search->matchListing(), 42);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Elenco Richieste incrociati su Annuncio X1"));
    EXPECT_EQ(shown(), (QList<int>{m_r1, m_r3}));
    // The full-list opening goes back to every request.
    openFullList();
    EXPECT_TRUE(search->isFullList());
    EXPECT_EQ(shown().size(), 3);
}

} // namespace
