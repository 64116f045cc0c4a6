// Annunci → Ricerca and the openings of the listing search that other searches use: the full
// list out of a match view, a request's match view, a client's listings.
#include "desk/shell/ListingsMenu.h"

#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/shell/MainMenu.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <set>

namespace {

using desk::listings::TFormRicercaAnnunci;

class ListingsMenuTest : public tests::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        rossi = records.client(QStringLiteral("ROSSI MARIO"));
        bianchi = records.client(QStringLiteral("BIANCHI ANNA"));
        first = records.listing(rossi);
        second = records.listing(bianchi);
        third = records.listing(bianchi);
        t.commit();
    }
    desk::data::MemTable &table()
    {
        return desk::data::DataModuleQueryComposte()->memTableAnnunci();
    }
    std::set<int> shown()
    {
        const QList<int> ids = table().visibleIds();
        return {ids.begin(), ids.end()};
    }
    static TFormRicercaAnnunci *search()
    {
        return desk::common::findChildForm<TFormRicercaAnnunci>();
    }

    int rossi = 0;
    int bianchi = 0;
    int first = 0;
    int second = 0;
    int third = 0;
};

TEST_F(ListingsMenuTest, TheMenuLeavesAMatchViewForTheFullList)
{
    table().close();
    table().clearFilter();
    table().setView(desk::data::MemTableView::ofRecords({second}));
    desk::shell::showListingMatchView(7,
                                      QStringLiteral("Elenco Annunci incrociati su Richiesta X"));
    settle();
    ASSERT_NE(search(), nullptr);
    EXPECT_EQ(search()->windowTitle(), "Elenco Annunci incrociati su Richiesta X");
    EXPECT_FALSE(search()->isFullList());
    EXPECT_EQ(search()->matchRequest(), 7);
    EXPECT_EQ(shown(), std::set<int>{second});
    EXPECT_EQ(search()->menu().menu->defaultAction(), search()->menu().vaiAllAnnuncio);

    window->menu().ricercaAnnunci->trigger();
    settle();
    EXPECT_EQ(search()->windowTitle(), "Elenco Annunci");
    EXPECT_TRUE(search()->isFullList());
    EXPECT_EQ(search()->matchRequest(), 0);
    EXPECT_EQ(shown(), (std::set<int>{first, second, third}));
    EXPECT_EQ(table().currentId(), table().visibleIds().value(0));
}

TEST_F(ListingsMenuTest, TheMenuOnTheFullListOnlyBringsItForward)
{
    window->menu().ricercaAnnunci->trigger();
    settle();
    ASSERT_NE(search(), nullptr);
    search()->setWindowTitle(QStringLiteral("Mia"));
    ASSERT_TRUE(table().locate(third));
    window->menu().ricercaAnnunci->trigger();
    settle();
    EXPECT_EQ(search()->windowTitle(), "Mia");
    EXPECT_EQ(table().currentId(), third) << "the current row stays";
}

TEST_F(ListingsMenuTest, AClientsListingsClearTheBarAndChooseTheClient)
{
    window->menu().ricercaAnnunci->trigger();
    settle();
    auto *status = search()->filterBar()->findChild<QComboBox *>("ComboBoxStatoAnnunci");
    ASSERT_NE(status, nullptr);
    status->setCurrentIndex(1); // Inattivi: nothing shows
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(desk::shell::showListingsOfClient(bianchi));
    EXPECT_EQ(status->currentIndex(), 0);
    EXPECT_EQ(shown(), (std::set<int>{second, third}));
    EXPECT_FALSE(desk::shell::showListingsOfClient(999999)) << "a client without listings";
    EXPECT_EQ(shown(), (std::set<int>{first, second, third}));

    EXPECT_TRUE(desk::shell::closeListingSearch());
    settle();
    EXPECT_EQ(search(), nullptr);
    EXPECT_TRUE(desk::shell::closeListingSearch()) << "nothing open";
}

} // namespace
