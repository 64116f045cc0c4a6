// Annunci → Ricerca and the openings of the listing search that other searches use: the full
// list out of a match view, a request's match view, a client's listings.
#include "desk/shell/ListingsMenu.h"

#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/options/OptionsCommands.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/shell/ClientArea.h"
#include "desk/shell/MainMenu.h"
#include "platform/db/Query.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/UrlRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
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
    desk::data::MemTable &table() { return window->dataModule()->memTableAnnunci(); }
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
    window->commands().showMatchView(desk::common::SearchKind::Listings, 7, {second},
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
    window->commands().showListingsOfClient(bianchi);
    EXPECT_EQ(status->currentIndex(), 0);
    EXPECT_EQ(shown(), (std::set<int>{second, third}));
    // A client the bar does not know is still the filter: none of the others' listings.
    window->commands().showListingsOfClient(999999);
    EXPECT_TRUE(shown().empty());

    EXPECT_TRUE(window->commands().closeSearch(desk::common::SearchKind::Listings));
    settle();
    EXPECT_EQ(search(), nullptr);
    EXPECT_TRUE(window->commands().closeSearch(desk::common::SearchKind::Listings))
        << "nothing open";
}

// Fifty listings of several clients, towns and kinds, one in seven inactive, shown in the main
// window at its default size; the search lies wholly inside the window's area. With
// ZELK_SCREENSHOT_DIR set the picture is kept there (docs/screenshots).
TEST_F(ListingsMenuTest, FiftyListingsFitInTheMainWindowAtItsDefaultSize)
{
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        const QStringList names = {"VERDI LUIGI", "NERI PAOLA", "GIALLI SARA", "BRUNO CARLO"};
        QList<int> clients = {rossi, bianchi};
        for (const QString &name : names)
            clients << records.client(name);
        const int towns[] = {tests::SampleRecords::kTown, tests::SampleRecords::kOtherTown, 1004};
        const char *localities[] = {"CENTRO", "MONTEORTONE", "", "GIARRE", "SAN DANIELE"};
        for (int i = 0; i < 47; ++i) {
            const int id = int(platform::db::generatorValue(t, "GEN_ANNUNCI_IMMOBILI_ID"));
            const QString locality = QString::fromLatin1(localities[i % 5]);
            platform::db::executeStatement(
                t,
                "insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, ID_COMUNE, "
                "ID_TIPOLOGIA_IMMOBILE, ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, PREZZO, MQ, "
                "NR_LOCALI, NR_SERVIZI, PRIORITA, ELIMINATO, LOCALITA, FOTOSN) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, clients[i % clients.size()], towns[i % 3], 1 + i % 9, 1 + i % 3 / 2,
                 QStringLiteral("A%1").arg(100 + i), 85000 + 7500 * ((i * 7) % 40),
                 45 + (i * 13) % 120, 1 + i % 6, 1 + i % 2, i % 6,
                 QString::fromLatin1(i % 7 == 3 ? "S" : "N"),
                 locality.isEmpty() ? QVariant() : QVariant(locality),
                 QString::fromLatin1(i % 4 ? "S" : "N")});
        }
        t.commit();
    }
    window->resize(1024, 740);
    settle();
    window->menu().ricercaAnnunci->trigger();
    settle();
    ASSERT_NE(search(), nullptr);
    auto *status = search()->filterBar()->findChild<QComboBox *>("ComboBoxStatoAnnunci");
    status->setCurrentIndex(2); // Tutti: the inactive ones show in red
    EXPECT_EQ(table().visibleCount(), 50);
    settle();
    auto *frame = qobject_cast<QMdiSubWindow *>(search()->parentWidget());
    ASSERT_NE(frame, nullptr);
    const QRect area = frame->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->geometry().width() << "x" << frame->geometry().height() << " in " << area.width()
        << "x" << area.height();
    const QImage image = window->grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + "/listing-search.png"));
    }
}

} // namespace

// The quick search's results are shown by the listing search, opened on the match view.
TEST_F(ListingsMenuTest, TheQuickSearchShowsItsResultsInTheListingSearch)
{
    window->menu().trovaVeloce->trigger();
    settle();
    auto *editor = desk::common::findChildForm<desk::requests::TFormInsVarRichieste>();
    ASSERT_NE(editor, nullptr);
    auto *button = editor->findChild<QPushButton *>(QStringLiteral("ButtonMostraIncroci"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    window->commands().showMatchView(desk::common::SearchKind::Listings, 0, {first, third},
                                     QStringLiteral("Elenco Annunci incrociati su Richiesta"));
    settle();
    ASSERT_NE(search(), nullptr);
    EXPECT_EQ(search()->windowTitle(), "Elenco Annunci incrociati su Richiesta");
    EXPECT_EQ(search()->matchRequest(), 0) << "a request not saved yet";
    EXPECT_EQ(shown(), (std::set<int>{first, third}));
    // Regression: the ID 0 of an unsaved request was taken for the full list, so the filter
    // bar showed and Annunci -> Ricerca left the quick search's results in place.
    EXPECT_FALSE(search()->isFullList());
    EXPECT_TRUE(search()->filterBar()->isHidden());
    window->menu().ricercaAnnunci->trigger();
    settle();
    EXPECT_TRUE(search()->isFullList());
    EXPECT_EQ(search()->windowTitle(), "Elenco Annunci");
    EXPECT_EQ(shown(), (std::set<int>{first, second, third}));
}

// Regression: the SQL console closes both tables, and the full-list openings then took the
// early return of "already the full list": an open listing search stayed empty for good (its
// "Filtra" too), and Stampe -> Elenco Annunci listed nothing.
TEST_F(ListingsMenuTest, TheFullListOpeningsFillTheTableTheSqlConsoleClosed)
{
    window->menu().ricercaAnnunci->trigger();
    settle();
    ASSERT_EQ(shown(), (std::set<int>{first, second, third}));
    tests::UrlRecorder desktop({QStringLiteral("file")});
    const struct {
        const char *opener;
        std::function<void()> open;
    } openers[] = {
        {"Annunci -> Ricerca", [this] { window->menu().ricercaAnnunci->trigger(); }},
        {"the toolbar's button",
         [this] { window->findChild<QToolButton *>(QStringLiteral("ButtonAnnunci"))->click(); }},
        {"Stampe -> Elenco Annunci", [this] { window->menu().elencoAnnunci->trigger(); }},
        {"the search's Filtra",
         [this] { search()->findChild<QPushButton *>(QStringLiteral("ButtonFiltra"))->click(); }},
    };
    for (const auto &o : openers) {
        SCOPED_TRACE(o.opener);
        prompter.queuePassword(desk::options::OptionsCommands::sqlConsoleAccessCode());
        tests::closeNextModal();
        window->menu().eseguiSql->trigger();
        settle();
        ASSERT_FALSE(table().isOpen()) << "the console closed the table";
        ASSERT_NE(search(), nullptr);
        o.open();
        settle();
        EXPECT_TRUE(search()->isFullList());
        EXPECT_EQ(shown(), (std::set<int>{first, second, third}));
    }
    // The list printed holds every listing.
    ASSERT_EQ(desktop.opened().size(), 1);
    QFile html(desktop.opened().first().toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    for (int id : {first, second, third})
        EXPECT_TRUE(page.contains(QStringLiteral("RIF-%1").arg(id).toLatin1())) << id;
}

// Regression: after a request's match view, "Vai agli Annunci" filtered that view's rows by
// the client, an empty list for a client who has listings.
TEST_F(ListingsMenuTest, AClientsListingsAfterAMatchViewComeFromTheFullList)
{
    window->commands().showMatchView(desk::common::SearchKind::Listings, 7, {second},
                                     QStringLiteral("Elenco Annunci incrociati su Richiesta X"));
    settle();
    ASSERT_EQ(shown(), std::set<int>{second});
    window->commands().showListingsOfClient(rossi);
    settle();
    EXPECT_TRUE(search()->isFullList());
    EXPECT_EQ(search()->windowTitle(), "Elenco Annunci");
    EXPECT_EQ(shown(), std::set<int>{first});
}

// Regression: a client missing from the bar's list (its first listing saved at another seat
// after the list was read) made the client choice fail, and every client's listings showed.
TEST_F(ListingsMenuTest, AClientSavedElsewhereIsChosenAfterTheListsAreReadAgain)
{
    window->menu().ricercaAnnunci->trigger();
    settle();
    auto *clients = search()->filterBar()->findChild<QComboBox *>("EditCliente");
    ASSERT_NE(clients, nullptr);
    int verdi = 0;
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        verdi = records.client(QStringLiteral("VERDI LUIGI"));
        records.listing(verdi);
        t.commit();
    }
    ASSERT_EQ(clients->findData(verdi), -1) << "the bar's list was read before";
    window->commands().showListingsOfClient(verdi);
    settle();
    EXPECT_EQ(clients->currentData().toInt(), verdi);
    EXPECT_EQ(clients->currentText(), "VERDI LUIGI");
    for (int other : {first, second, third})
        EXPECT_EQ(shown().count(other), 0u) << "listing " << other << " of another client";
}
