#include "desk/common/FormStorage.h"
#include "desk/common/OpenChildForm.h"
#include "desk/places/ListingTownReceiver.h"
#include "desk/places/RequestTownReceiver.h"
#include "desk/places/TFormInserimentoComune.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using desk::places::ListingTownReceiver;
using desk::places::PlaceItem;
using desk::places::RequestTownReceiver;
using desk::places::TFormInserimentoComune;

// The request editor's side: its list takes an ID once.
class RequestStandIn : public QObject, public RequestTownReceiver {
public:
    // Drops an ID it already holds. requestTownsAdded is still counted, so a repeated add shows up
    // as a second mark but leaves only one row.
    void addTownToRequest(const QString &text, int townId) override
    {
        for (const PlaceItem &t : towns) {
            if (t.id == townId)
                return;
        }
        towns.push_back({text, townId});
    }
    // Counts each call, so tests can see how many add actions marked the request as modified.
    void requestTownsAdded() override { ++modifiedCount; }

    std::vector<PlaceItem> towns;
    int modifiedCount = 0;
};

class ListingStandIn : public QObject, public ListingTownReceiver {
public:
    // Keeps every delivery rather than only the last one, so a test can assert that the form
    // delivered exactly once.
    void setListingTown(const QString &text, int townId) override
    {
        chosen.push_back({text, townId});
    }
    std::vector<PlaceItem> chosen;
};

class TownPickerTest : public ::testing::Test {
protected:
    // openChildForm can hand back the window that is already open, and openForRequest then points
    // it at m_request. SecondOpeningReconfiguresTheOpenWindow relies on this.
    TFormInserimentoComune *openForRequest()
    {
        m_form = desk::common::openChildForm<TFormInserimentoComune>();
        m_form->openForRequest(&m_request);
        return m_form;
    }
    TFormInserimentoComune *openForListing()
    {
        m_form = desk::common::openChildForm<TFormInserimentoComune>();
        m_form->openForListing(&m_listing);
        return m_form;
    }
    // A missing widget is reported by name as a non-fatal failure, and the helper returns null.
    template <typename W> W *child(const char *name)
    {
        W *w = m_form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox *regions() { return child<QComboBox>("EditRegione"); }
    QComboBox *provinces() { return child<QComboBox>("EditProvincia"); }
    QListWidget *towns() { return child<QListWidget>("EditComune"); }
    QListWidget *zones() { return child<QListWidget>("EditZona"); }
    QString selection() { return child<QLineEdit>("EditSelezioneCorrente")->text(); }
    void click(const char *button) { child<QPushButton>(button)->click(); }

    // The province is looked up only after the region is set, because the province combo is filled
    // from the chosen region. ASSERT_GE returns from this helper alone, not from the calling test.
    void choose(const QString &region, const QString &province)
    {
        const int r = regions()->findText(region);
        ASSERT_GE(r, 0) << qPrintable(region);
        regions()->setCurrentIndex(r);
        const int p = provinces()->findText(province);
        ASSERT_GE(p, 0) << qPrintable(province);
        provinces()->setCurrentIndex(p);
    }
    // Matches the whole row text; if a name repeats, the first hit is taken.
    void chooseRow(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << qPrintable(text);
        list->setCurrentItem(found.first());
    }
    // Reads the ID straight from COMUNI in its own read-only transaction, so expectations do not
    // depend on anything the form computed.
    int townId(const QString &name)
    {
        platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(
                   t, QStringLiteral("select ID_COMUNE from COMUNI where NOME=?"), {name})
            .toInt();
    }
    // Rows come back ordered by NOME, with zone rows under their full names. This is the list that
    // a province-wide add is compared against.
    std::vector<PlaceItem> provinceRows(int provinceId)
    {
        platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, QStringLiteral("select NOME, ID_COMUNE from COMUNI where "
                                                "ID_PROVINCIA=? order by NOME"));
        q.bindInt(0, provinceId);
        q.execute();
        std::vector<PlaceItem> rows;
        while (q.next())
            rows.push_back({q.asText(0), q.asInt(1)});
        return rows;
    }
    // Runs in a read-write transaction and commits, so the form's later reads see the change.
    void execute(const QString &sql)
    {
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(t, sql);
        t.commit();
    }
    // Pending deletions are processed first, because the QPointer turns null only when the form
    // object is actually destroyed.
    bool formGone()
    {
        tests::TestMainWindowServices::processDeletions();
        return m_form.isNull();
    }

    // The database is declared before the services built on its handle, so it is constructed first
    // and destroyed last.
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    RequestStandIn m_request;
    ListingStandIn m_listing;
    // A QPointer is used so that formGone can observe the form's destruction.
    QPointer<TFormInserimentoComune> m_form;
};

TEST_F(TownPickerTest, OpensOnItalyWithTheNationListHidden)
{
    openForRequest();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Scelta e inserimento Comune"));
    EXPECT_EQ(m_form->size(), QSize(677, 382));
    EXPECT_EQ(child<QComboBox>("EditNazione")->currentText(), QStringLiteral("ITALIA"));
    EXPECT_TRUE(child<QComboBox>("EditNazione")->isHidden());
    // With no region current, the province combo has nothing to list.
    EXPECT_EQ(regions()->count(), 20);
    EXPECT_EQ(regions()->currentIndex(), -1);
    EXPECT_EQ(provinces()->count(), 0);
    EXPECT_TRUE(child<QPushButton>("ButtonAggiungieContinua")->isVisibleTo(m_form));
    EXPECT_EQ(child<QPushButton>("ButtonAggiungieFine")->text(),
              QStringLiteral("Aggiungi e Fine Selezione"));
    EXPECT_EQ(child<QPushButton>("ButtonFine")->text(), QStringLiteral("Fine Selezione"));
}

TEST_F(TownPickerTest, ZonedTownIsListedOnceAndShowsItsZones)
{
    openForRequest();
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    EXPECT_EQ(selection(), QStringLiteral("Tutta la provincia di MILANO"));
    // The zoned town shows as one plain MILANO row, and no row carries a "(ZONA" suffix.
    EXPECT_EQ(towns()->findItems(QStringLiteral("MILANO"), Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(towns()->findItems(QStringLiteral("(ZONA"), Qt::MatchContains).isEmpty());
    EXPECT_TRUE(zones()->isHidden());

    chooseRow(towns(), QStringLiteral("MILANO"));
    // The town row keeps that ID in Qt::UserRole. This is the same first-row rule as
    // TownList::towns, applied here to rows ordered by name.
    EXPECT_EQ(towns()->currentItem()->data(Qt::UserRole).toInt(),
              townId(QStringLiteral("MILANO (ZONA BAGGIO)"))); // the first zone by name
    EXPECT_FALSE(zones()->isHidden());
    EXPECT_FALSE(child<QLabel>("LabelZona")->isHidden());
    EXPECT_EQ(zones()->count(), 10);
    // With a zoned town chosen but no zone, the selection text covers the whole town.
    EXPECT_EQ(selection(), QStringLiteral("Tutto il comune di MILANO"));
    chooseRow(zones(), QStringLiteral("CITTÀ STUDI"));
    EXPECT_EQ(selection(), QStringLiteral("Il comune di MILANO (ZONA CITTÀ STUDI)"));

    // Moving to a plain town hides the zone list again and drops the zone from the selection text.
    chooseRow(towns(), QStringLiteral("ABBIATEGRASSO"));
    EXPECT_TRUE(zones()->isHidden());
    EXPECT_EQ(selection(), QStringLiteral("Il comune di ABBIATEGRASSO"));
}

TEST_F(TownPickerTest, RequestModeAddsZonesTownsAndProvinces)
{
    openForRequest();
    // Adding before any province is chosen only prompts: nothing reaches the receiver, and the
    // request is not marked modified.
    click("ButtonAggiungieContinua");
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Selezionare almeno una provincia"));
    EXPECT_EQ(m_prompter.last().title, QStringLiteral("Scelta e inserimento Comune"));
    EXPECT_TRUE(m_request.towns.empty());
    EXPECT_EQ(m_request.modifiedCount, 0);

    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("MILANO"));
    chooseRow(zones(), QStringLiteral("BRERA"));
    click("ButtonAggiungieContinua");
    ASSERT_EQ(m_request.towns.size(), 1u);
    EXPECT_EQ(m_request.towns[0], (PlaceItem{QStringLiteral("MILANO (ZONA BRERA)"),
                                             townId(QStringLiteral("MILANO (ZONA BRERA)"))}));

    // A zoned town without a zone: all its zones, and not the town.
    m_request.towns.clear();
    // Choosing another town and then MILANO again leaves no zone row current, which the assertion
    // below relies on.
    chooseRow(towns(), QStringLiteral("ARESE"));
    chooseRow(towns(), QStringLiteral("MILANO")); // chosen anew: no zone
    ASSERT_EQ(zones()->currentRow(), -1);
    click("ButtonAggiungieContinua");
    // One row per zone of MILANO, ten in all, each with its own ID.
    EXPECT_EQ(m_request.towns.size(), 10u);
    for (const PlaceItem &t : m_request.towns) {
        EXPECT_TRUE(t.name.startsWith(QStringLiteral("MILANO (ZONA "))) << qPrintable(t.name);
        EXPECT_EQ(townId(t.name), t.id);
    }

    // A plain town: itself.
    m_request.towns.clear();
    chooseRow(towns(), QStringLiteral("ABBIATEGRASSO"));
    click("ButtonAggiungieContinua");
    EXPECT_EQ(m_request.towns, (std::vector<PlaceItem>{{QStringLiteral("ABBIATEGRASSO"),
                                                        townId(QStringLiteral("ABBIATEGRASSO"))}}));

    // Nothing below the province: every row of it, zones under their full names.
    m_request.towns.clear();
    // Setting the province to -1 and back again leaves no town current, so the add works at the
    // province level.
    provinces()->setCurrentIndex(-1);
    provinces()->setCurrentIndex(provinces()->findText(QStringLiteral("MILANO")));
    click("ButtonAggiungieFine");
    EXPECT_EQ(m_request.towns, provinceRows(15));
    // Four adds have been counted: one zone, all zones, the plain town and the whole province. The
    // first, prompt-only click is not counted.
    EXPECT_EQ(m_request.modifiedCount, 4);
    EXPECT_TRUE(formGone()); // "Aggiungi e Fine Selezione" closes
}

TEST_F(TownPickerTest, TownAlreadyListedIsNotAddedTwiceButMarksTheRequest)
{
    openForRequest();
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("ARESE"));
    // Emitting the signal directly stands in for two double clicks on the same row.
    emit towns()->itemDoubleClicked(towns()->currentItem());
    emit towns()->itemDoubleClicked(towns()->currentItem());
    EXPECT_EQ(m_request.towns.size(), 1u);
    EXPECT_EQ(m_request.modifiedCount, 2);
    // A double click adds and does nothing more.
    EXPECT_EQ(towns()->currentItem()->text(), QStringLiteral("ARESE"));
    EXPECT_FALSE(formGone());
}

TEST_F(TownPickerTest, ContinueMovesToTheNextTownOrZoneAndStaysAtTheLast)
{
    openForRequest();
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("ABBIATEGRASSO"));
    const int row = towns()->currentRow();
    click("ButtonAggiungieContinua");
    // Continue adds the town and moves the current row down by one, and the selection text follows
    // the new row.
    EXPECT_EQ(towns()->currentRow(), row + 1);
    EXPECT_EQ(selection(), QStringLiteral("Il comune di ") + towns()->currentItem()->text());

    towns()->setCurrentRow(towns()->count() - 1);
    click("ButtonAggiungieContinua");
    // At the last row, the position stays where it is instead of wrapping around.
    EXPECT_EQ(towns()->currentRow(), towns()->count() - 1);

    chooseRow(towns(), QStringLiteral("MILANO"));
    zones()->setCurrentRow(0);
    click("ButtonAggiungieContinua");
    // With a zone current, Continue steps through the zone list instead of the town list.
    EXPECT_EQ(zones()->currentRow(), 1);
    zones()->setCurrentRow(zones()->count() - 1);
    click("ButtonAggiungieContinua");
    EXPECT_EQ(zones()->currentRow(), zones()->count() - 1);
    EXPECT_EQ(towns()->currentItem()->text(), QStringLiteral("MILANO"));
    EXPECT_FALSE(formGone());
}

TEST_F(TownPickerTest, ListingModeTakesExactlyOneTownOrZone)
{
    openForListing();
    // In listing mode, Continue is hidden and the other two buttons are relabelled to select and
    // cancel.
    EXPECT_FALSE(child<QPushButton>("ButtonAggiungieContinua")->isVisibleTo(m_form));
    EXPECT_EQ(child<QPushButton>("ButtonAggiungieFine")->text(), QStringLiteral("Seleziona"));
    EXPECT_EQ(child<QPushButton>("ButtonFine")->text(), QStringLiteral("Annulla"));

    click("ButtonAggiungieFine");
    // Before any choice, listing mode asks for a town, whereas request mode asks for a province.
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Selezionare un Comune"));
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("MILANO"));
    click("ButtonAggiungieFine");
    // Listing mode rejects a zoned town without a zone, with an error prompt, whereas request mode
    // would add all of its zones.
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Selezionare una zona"));
    EXPECT_EQ(m_prompter.last().icon, desk::common::MessageIcon::Error);
    EXPECT_TRUE(m_listing.chosen.empty());
    // ASSERT is used so that the rest of the test does not run against a closed form.
    ASSERT_FALSE(formGone());

    chooseRow(zones(), QStringLiteral("BRERA"));
    click("ButtonAggiungieFine");
    ASSERT_EQ(m_listing.chosen.size(), 1u);
    EXPECT_EQ(m_listing.chosen[0], (PlaceItem{QStringLiteral("MILANO (ZONA BRERA)"),
                                              townId(QStringLiteral("MILANO (ZONA BRERA)"))}));
    EXPECT_TRUE(formGone());
}

TEST_F(TownPickerTest, SecondOpeningReconfiguresTheOpenWindow)
{
    openForRequest();
    TFormInserimentoComune *first = m_form;
    openForListing();
    // The second opening returns the same window and switches its mode and receiver, instead of
    // opening another window.
    EXPECT_EQ(m_form, first);
    EXPECT_EQ(m_form->mode(), TFormInserimentoComune::Mode::Listing);
    EXPECT_EQ(child<QPushButton>("ButtonAggiungieFine")->text(), QStringLiteral("Seleziona"));
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("ARESE"));
    click("ButtonAggiungieFine");
    EXPECT_TRUE(m_request.towns.empty()); // only the opener of now receives
    EXPECT_EQ(m_listing.chosen.size(), 1u);
}

// Regression: the zones of a town were looked up by its name in every province, so a town
// with the name of a zoned town elsewhere showed that town's zones.
TEST_F(TownPickerTest, ZonesAreThoseOfTheTownInTheChosenProvince)
{
    // Replaces the plain CALLIANO row with two zone rows in the same province. After this, two
    // provinces hold a CALLIANO, and only one of them is zoned.
    execute(QStringLiteral("delete from COMUNI where ID_COMUNE=22035")); // CALLIANO (TRENTO)
    execute(QStringLiteral("insert into COMUNI values (300000, 22, 'CALLIANO (ZONA CENTRO)')"));
    execute(QStringLiteral("insert into COMUNI values (300001, 22, 'CALLIANO (ZONA MONTE)')"));
    openForRequest();
    choose(QStringLiteral("PIEMONTE"), QStringLiteral("ASTI"));
    chooseRow(towns(), QStringLiteral("CALLIANO"));
    // The ASTI town must show no zones, even though a zoned town with the same name now exists in
    // another province.
    EXPECT_TRUE(zones()->isHidden());
    EXPECT_EQ(selection(), QStringLiteral("Il comune di CALLIANO"));
    click("ButtonAggiungieContinua");
    EXPECT_EQ(m_request.towns, (std::vector<PlaceItem>{{QStringLiteral("CALLIANO"), 5014}}));

    choose(QStringLiteral("TRENTINO-ALTO ADIGE/SÜDTIROL"), QStringLiteral("TRENTO"));
    chooseRow(towns(), QStringLiteral("CALLIANO"));
    // The CALLIANO in TRENTO does show its own two zones.
    EXPECT_EQ(zones()->count(), 2);
    EXPECT_EQ(selection(), QStringLiteral("Tutto il comune di CALLIANO"));
}

TEST_F(TownPickerTest, LastChoiceIsRestoredAtTheNextOpening)
{
    openForRequest();
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("MILANO"));
    chooseRow(zones(), QStringLiteral("NAVIGLI"));
    const int region = regions()->currentIndex();
    const int province = provinces()->currentIndex();
    const int town = towns()->currentRow();
    const int zone = zones()->currentRow();
    // Closing with ButtonFine stores the four current positions as item indices under the form's
    // storage name.
    click("ButtonFine");
    ASSERT_TRUE(formGone());

    const desk::common::FormStorage storage(QStringLiteral("FormInserimentoComune"));
    EXPECT_EQ(storage.value(QStringLiteral("EditRegione_ItemIndex")).toInt(), region);
    EXPECT_EQ(storage.value(QStringLiteral("EditProvincia_ItemIndex")).toInt(), province);
    EXPECT_EQ(storage.value(QStringLiteral("EditComune_ItemIndex")).toInt(), town);
    EXPECT_EQ(storage.value(QStringLiteral("EditZona_ItemIndex")).toInt(), zone);

    // Reopening in the other mode still restores the region, province, town and zone, one level
    // after another.
    openForListing();
    EXPECT_EQ(regions()->currentText(), QStringLiteral("LOMBARDIA"));
    EXPECT_EQ(provinces()->currentText(), QStringLiteral("MILANO"));
    EXPECT_EQ(towns()->currentItem()->text(), QStringLiteral("MILANO"));
    EXPECT_EQ(zones()->currentItem()->text(), QStringLiteral("NAVIGLI"));
    EXPECT_EQ(selection(), QStringLiteral("Il comune di MILANO (ZONA NAVIGLI)"));
    // The restored zone is a complete selection, so Seleziona delivers at once without a prompt.
    click("ButtonAggiungieFine");
    EXPECT_EQ(m_listing.chosen.size(), 1u);
}

TEST_F(TownPickerTest, StoredPositionBeyondItsListEndsTheCascade)
{
    const desk::common::FormStorage storage(QStringLiteral("FormInserimentoComune"));
    // Region 2 is a valid index, province 999 is beyond the end of its list, and the zone value is
    // not a number.
    storage.setValue(QStringLiteral("EditRegione_ItemIndex"), 2);
    storage.setValue(QStringLiteral("EditProvincia_ItemIndex"), 999);
    storage.setValue(QStringLiteral("EditComune_ItemIndex"), 0);
    storage.setValue(QStringLiteral("EditZona_ItemIndex"), QStringLiteral("guasto"));
    openForRequest();
    EXPECT_EQ(regions()->currentIndex(), 2);
    EXPECT_GT(provinces()->count(), 0);
    // The province beyond the list is left unselected and the restore stops there. No towns are
    // loaded, so the stored town and zone values are never used.
    EXPECT_EQ(provinces()->currentIndex(), -1);
    EXPECT_EQ(towns()->count(), 0);
}

TEST_F(TownPickerTest, NothingIsDeliveredOnceTheOpenerHasClosed)
{
    // The opener is owned by the test, so it can be destroyed before the form delivers.
    auto opener = std::make_unique<ListingStandIn>();
    m_form = desk::common::openChildForm<TFormInserimentoComune>();
    m_form->openForListing(opener.get());
    choose(QStringLiteral("LOMBARDIA"), QStringLiteral("MILANO"));
    chooseRow(towns(), QStringLiteral("ARESE"));
    opener.reset();
    // With the opener gone, Seleziona neither delivers nor prompts, and the form stays open.
    click("ButtonAggiungieFine");
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_FALSE(formGone());
}

} // namespace
