// The data module with its progress window: the process-wide instance, the captions of the
// fills, the window that lets events run and is gone afterwards, and the refresh operations.
#include "tests/desk/data/MatchRecords.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

using desk::data::DataModuleQueryComposte;
using desk::data::MemTable;
using desk::data::TDataModuleQueryComposte;

namespace {

QWidget *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormAttesa"))
            return w;
    return nullptr;
}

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
        t.commit();
    }

    // Runs open() and notes what the screen showed while the fill ran.
    void openWatching(MemTable &table)
    {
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
    std::function<void()> m_duringFill;
};

} // namespace

TEST_F(DataModule, OneInstanceForTheProcess)
{
    EXPECT_EQ(DataModuleQueryComposte(), nullptr);
    {
        QWidget mainWindow;
        auto *module = new TDataModuleQueryComposte(m_db.db(), &mainWindow);
        EXPECT_EQ(DataModuleQueryComposte(), module);
        EXPECT_EQ(module->memTableAnnunci().objectName(), QStringLiteral("MemTableAnnunci"));
        EXPECT_EQ(module->memTableRichieste().objectName(), QStringLiteral("MemTableRichieste"));
        EXPECT_FALSE(module->memTableAnnunci().isOpen());
        EXPECT_FALSE(module->memTableRichieste().isOpen());
    }
    EXPECT_EQ(DataModuleQueryComposte(), nullptr);
}

TEST_F(DataModule, FillsShowTheProgressWindowWhileTheyRun)
{
    TDataModuleQueryComposte module(m_db.db());
    openWatching(module.memTableAnnunci());
    EXPECT_EQ(m_captionSeen, QStringLiteral("Calcolo Incroci su Annunci"));
    EXPECT_TRUE(m_visibleSeen);
    EXPECT_EQ(progressWindow(), nullptr) << "the window is freed after the fill";
    EXPECT_EQ(module.memTableAnnunci().recordCount(), 1);

    openWatching(module.memTableRichieste());
    EXPECT_EQ(m_captionSeen, QStringLiteral("Calcolo Incroci su Richieste"));
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(module.memTableRichieste().matchIds(0), QList<int>{m_listing});
}

TEST_F(DataModule, ClosingDuringTheFillTakesEffectAfterIt)
{
    TDataModuleQueryComposte module(m_db.db());
    MemTable &table = module.memTableAnnunci();
    bool fillingSeen = false;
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
    TDataModuleQueryComposte module(m_db.db());
    m_db.db().close();
    EXPECT_THROW(module.memTableRichieste().open(), platform::db::DbError);
    EXPECT_FALSE(module.memTableRichieste().isOpen());
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(DataModule, RefreshOperationsActOnOpenTablesOnly)
{
    TDataModuleQueryComposte module(m_db.db());
    module.RefreshListingRow(m_listing);
    module.RefreshRequestRow(m_request);
    EXPECT_FALSE(module.memTableAnnunci().isOpen());
    EXPECT_FALSE(module.memTableRichieste().isOpen());

    module.memTableRichieste().open();
    module.memTableRichieste().removeRecord(m_request);
    ASSERT_EQ(module.memTableRichieste().recordCount(), 0);
    module.RefreshRequestRow(m_request);
    EXPECT_EQ(module.memTableRichieste().recordCount(), 1);
    EXPECT_EQ(module.memTableRichieste().currentId(), m_request);
}
