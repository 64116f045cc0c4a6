// The data module with its progress window: the process-wide instance, the captions of the
// fills, the window that lets events run and is gone afterwards, and the refresh operations.
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/MemTable.h"
#include "desk/data/MemTableView.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

using desk::data::MemTable;
using desk::data::MemTableView;
using desk::data::TDataModuleQueryComposte;
using platform::db::executeStatement;

namespace {

// Looks for the progress window among the top-level widgets by its object name. The result is
// nullptr once the window is freed, which the tests use to check that it does not outlive a fill.
QWidget *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormAttesa"))
            return w;
    return nullptr;
}

// The module that a top-level window (the main window) holds as its child, as the program's
// main window holds it while it lives; nullptr when there is none.
TDataModuleQueryComposte *DataModuleQueryComposte()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Searches only direct children, so a module nested deeper in a window is not found.
        if (auto *module = w->findChild<TDataModuleQueryComposte *>(
                QStringLiteral("DataModuleQueryComposte"), Qt::FindDirectChildrenOnly))
            return module;
    }
    return nullptr;
}

// The constructor commits one listing and one request that share a town, listing type 1 and
// property type 1, so each matches the other. Their IDs are kept in m_listing and m_request.
class DataModule : public ::testing::Test {
protected:
    DataModule()
    {
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        desk::data::ListingCriteria l;
        l.townId = records.towns(1).first();
        l.listingTypeId = 1;
        l.propertyTypeId = 1;
        l.inactive = QStringLiteral("N");
        m_listing = records.listing(l);
        desk::data::RequestCriteria r;
        r.townIds = {l.townId};
        r.listingTypeIds = {1};
        r.propertyTypeIds = {1};
        m_request = records.request(r);
        // Committed before the test body, so the module's own reads see these rows.
        t.commit();
    }

    // Runs open() and notes what the screen showed while the fill ran.
    void openWatching(MemTable &table)
    {
        // The zero-delay timer fires only when open() runs the event loop during the fill. It
        // therefore records the progress window's caption and visibility at that moment, then runs
        // m_duringFill so a test can act mid-fill. If the fill never processed events,
        // m_captionSeen would stay empty.
        QTimer::singleShot(0, [this] {
            if (QWidget *w = progressWindow()) {
                m_captionSeen = w->windowTitle();
                m_visibleSeen = w->isVisible();
            }
            if (m_duringFill)
                m_duringFill();
        });
        table.open();
    }

    tests::TestDatabase m_db;
    int m_listing = 0;
    int m_request = 0;
    QString m_captionSeen;
    bool m_visibleSeen = false;
    // An optional hook run from the timer callback during the fill; it is empty unless a test sets
    // it.
    std::function<void()> m_duringFill;
};

} // namespace

TEST_F(DataModule, OneInstanceForTheProcess)
{
    EXPECT_EQ(DataModuleQueryComposte(), nullptr);
    {
        QWidget mainWindow;
        // The module is parented to mainWindow, so leaving the scope destroys both, and the lookup
        // below returns nullptr again.
        auto *module = new TDataModuleQueryComposte(m_db.db(), tests::progressWindows(&mainWindow),
                                                    &mainWindow);
        EXPECT_EQ(DataModuleQueryComposte(), module);
        EXPECT_EQ(module->memTableAnnunci().objectName(), QStringLiteral("MemTableAnnunci"));
        EXPECT_EQ(module->memTableRichieste().objectName(), QStringLiteral("MemTableRichieste"));
        // Constructing the module does not fill either table; each one fills only on open().
        EXPECT_FALSE(module->memTableAnnunci().isOpen());
        EXPECT_FALSE(module->memTableRichieste().isOpen());
    }
    EXPECT_EQ(DataModuleQueryComposte(), nullptr);
}

TEST_F(DataModule, FillsShowTheProgressWindowWhileTheyRun)
{
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    openWatching(module.memTableAnnunci());
    EXPECT_EQ(m_captionSeen, QStringLiteral("Calcolo Incroci su Annunci"));
    EXPECT_TRUE(m_visibleSeen);
    // After open() returns, the window has been destroyed and not just hidden.
    EXPECT_EQ(progressWindow(), nullptr) << "the window is freed after the fill";
    EXPECT_EQ(module.memTableAnnunci().recordCount(), 1);

    openWatching(module.memTableRichieste());
    EXPECT_EQ(m_captionSeen, QStringLiteral("Calcolo Incroci su Richieste"));
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(module.memTableRichieste().matchIds(0), QList<int>{m_listing});
}

TEST_F(DataModule, ClosingDuringTheFillTakesEffectAfterIt)
{
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    MemTable &table = module.memTableAnnunci();
    bool fillingSeen = false;
    // The hook closes the table while the fill is running. The close is expected to take effect
    // once the fill ends, leaving the table closed.
    m_duringFill = [&] {
        fillingSeen = table.isFilling();
        table.close();
    };
    openWatching(table);
    EXPECT_TRUE(fillingSeen);
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(DataModule, FailedFillLeavesTheTableClosed)
{
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    // With the connection closed, the fill throws DbError. The table must stay closed and the
    // progress window must still be removed.
    m_db.db().close();
    EXPECT_THROW(module.memTableRichieste().open(), platform::db::DbError);
    EXPECT_FALSE(module.memTableRichieste().isOpen());
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(DataModule, RefreshOperationsActOnOpenTablesOnly)
{
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    // Both refreshes act on closed tables, so they change nothing and do not open them.
    module.RefreshListingRow(m_listing);
    module.RefreshRequestRow(m_request);
    EXPECT_FALSE(module.memTableAnnunci().isOpen());
    EXPECT_FALSE(module.memTableRichieste().isOpen());

    module.memTableRichieste().open();
    // Removing the row and then refreshing it brings it back and makes it the current record.
    module.memTableRichieste().removeRecord(m_request);
    ASSERT_EQ(module.memTableRichieste().recordCount(), 0);
    module.RefreshRequestRow(m_request);
    EXPECT_EQ(module.memTableRichieste().recordCount(), 1);
    EXPECT_EQ(module.memTableRichieste().currentId(), m_request);
}

// Regression: a listing whose price moved out of a request's bounds stayed in that request's
// match view, where the sending windows would offer it.
TEST_F(DataModule, RefreshKeepsAMatchViewToTheRecordsThatMatch)
{
    platform::db::Transaction t(m_db.db());
    tests::MatchRecords records(t);
    desk::data::ListingCriteria l;
    l.townId = records.towns(1).first();
    l.listingTypeId = 1;
    l.propertyTypeId = 1;
    l.inactive = QStringLiteral("N");
    l.price = 150000;
    const int cheap = records.listing(l);
    l.price = 180000;
    const int dear = records.listing(l);
    desk::data::RequestCriteria r;
    r.townIds = {l.townId};
    r.listingTypeIds = {1};
    r.propertyTypeIds = {1};
    r.priceMax = 200000;
    const int request = records.request(r);
    const int other = records.request(r);
    // commitRetaining makes the rows visible to the module's own reads while keeping t usable for
    // the updates below.
    t.commitRetaining();

    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    MemTable &annunci = module.memTableAnnunci();
    // Both listings (150000 and 180000) are below the request's maximum of 200000, so both are in
    // its match view.
    annunci.showView(MemTableView::matchesOf(request, {cheap, dear}));
    ASSERT_EQ(annunci.visibleIds(), (QList<int>{cheap, dear}));

    // Out of the bounds, then inactive: out of the view.
    executeStatement(t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set PREZZO=250000 where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {cheap});
    t.commitRetaining();
    // At 250000 cheap exceeds 200000, so the refresh drops it from the records, the visible IDs
    // and the filled view alike.
    module.RefreshListingRow(cheap);
    EXPECT_EQ(annunci.findRecord(cheap), -1);
    EXPECT_EQ(annunci.visibleIds(), QList<int>{dear});
    EXPECT_EQ(annunci.filledView().ids(), QList<int>{dear});
    executeStatement(t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set ELIMINATO='S' where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {dear});
    t.commitRetaining();
    // Marking dear as deleted makes it fail the match too, which leaves the table empty.
    module.RefreshListingRow(dear);
    EXPECT_EQ(annunci.recordCount(), 0);

    // Back within the bounds: a match of the request again, so back in its view.
    executeStatement(t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set PREZZO=120000 where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {cheap});
    t.commitRetaining();
    // At 120000 cheap fits the bound again, so it rejoins the view and becomes current.
    module.RefreshListingRow(cheap);
    EXPECT_EQ(annunci.visibleIds(), QList<int>{cheap});
    EXPECT_EQ(annunci.currentId(), cheap);

    // The other way: a request whose maximum fell below the listing's price.
    MemTable &richieste = module.memTableRichieste();
    // A view of the requests matching cheap, which is now priced at 120000.
    richieste.showView(MemTableView::matchesOf(cheap, {request, other}));
    ASSERT_EQ(richieste.recordCount(), 2);
    executeStatement(t,
                     QStringLiteral("update RICHIESTE set PREZZO_MAX=100000 where "
                                    "ID_RICHIESTA=?"),
                     {other});
    t.commitRetaining();
    // Other's maximum of 100000 falls below 120000, so the refresh removes it and leaves only
    // request.
    module.RefreshRequestRow(other);
    EXPECT_EQ(richieste.visibleIds(), QList<int>{request});

    // A view of plain IDs has no record to match: its rows stay.
    richieste.showView(MemTableView::ofRecords({request, other}));
    module.RefreshRequestRow(other);
    EXPECT_EQ(richieste.recordCount(), 2);
    t.commit();
}
