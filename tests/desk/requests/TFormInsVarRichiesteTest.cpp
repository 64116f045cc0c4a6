/*
 * Drives the request editor form through its widgets, found by object name, against a test
 * database, and checks what it stores, shows and asks. Each test opens the form and acts through
 * helper methods that click tree items, check list rows, add towns and pick clients. It then
 * confirms and reads the stored rows back with ids(). The ScriptedPrompter answers each message
 * box from a queue that a test fills before the action that asks, and records every prompt for the
 * checks. Changes by another seat are simulated by committing in a separate transaction while the
 * form keeps the copy it loaded.
 */
#include "desk/requests/TFormInsVarRichieste.h"

#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/RequestSaveReceivers.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/requests/RequestConditionsPage.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TypedPrices.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using desk::common::MessageIcon;
using desk::common::Reply;
using desk::common::RequestSaveReceiver;
using desk::common::RequestSaveReceivers;
using desk::requests::TFormInsVarRichieste;
using platform::db::Transaction;
using tests::SampleRecords;

// Question asked after a new request is saved. Yes keeps the form open for another entry and No
// closes it, as the tests of both replies show.
const QString kAnother = QStringLiteral("La richiesta è stata inserita correttamente. Procedere "
                                        "con un nuovo inserimento?");
// Question asked when a form with unsaved changes is closed. Cancel keeps the form open and No
// closes it without saving.
const QString kModifiedQuestion = QStringLiteral("Campi modificati. Salvare i dati immessi?");
// A town ID other than both SampleRecords towns, used where a test needs a third town.
constexpr int kVerona = 23091;

// A form that follows request saves, writing what it sees into a shared log.
class StandIn : public RequestSaveReceiver {
public:
    // m_registration is declared last, so it is built after the name, log and callback that
    // requestSaved reads are already set.
    StandIn(RequestSaveReceiver::Role role, QString name, QStringList &log,
            std::function<QString()> seen = {})
        : m_name(std::move(name)), m_log(log), m_seen(std::move(seen)), m_registration(role, this)
    {
    }
    // Appends one entry per save: the name, the request ID and, when a seen callback was given,
    // what it returns at the moment of the call, e.g. "request search 7 row".
    void requestSaved(int requestId) override
    {
        m_log << QStringLiteral("%1 %2%3").arg(m_name).arg(requestId).arg(m_seen ? m_seen() : "");
    }

private:
    QString m_name;
    // A reference, so the log must outlive every StandIn that writes to it.
    QStringList &m_log;
    std::function<QString()> m_seen;
    // Holds the registration made in the constructor for the object's role.
    RequestSaveReceivers::Registration m_registration;
};

// The fixture holds a fresh test database, main-window services bound to it and a scripted
// prompter. m_form follows the open form through a QPointer, so formGone can tell when the form
// was deleted.
class RequestEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two clients are committed before any form opens, so they are in the database when
        // the form fills its client list.
        Transaction t(database.db());
        SampleRecords records(t);
        client = records.client("ROSSI MARIO");
        otherClient = records.client("BIANCHI ANNA");
        t.commit();
    }
    void TearDown() override
    {
        // Deletes a form the test left open, before the database and services it uses are
        // destroyed with the fixture.
        if (auto *form = desk::common::findChildForm<TFormInsVarRichieste>())
            delete form;
    }

    // Opens the child form and loads the request with this ID. 0 starts a new request, as the
    // tests that expect the insertion title show.
    TFormInsVarRichieste *open(int requestId = 0)
    {
        auto *form = desk::common::openChildForm<TFormInsVarRichieste>();
        form->editRequest(requestId);
        m_form = form;
        return form;
    }
    // Uses EXPECT rather than ASSERT, so a missing name is reported with that name while the test
    // goes on. The caller then receives null.
    template <typename W = QWidget> W *child(const char *name)
    {
        W *w = m_form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The form's conditions page, or null when none is found.
    desk::requests::RequestConditionsPage *page()
    {
        return m_form->findChild<desk::requests::RequestConditionsPage *>();
    }
    QTreeWidget *tree() { return child<QTreeWidget>("EditTipologieImmobile"); }
    // Top-level item whose text matches exactly. value(0) on an empty result gives null when no
    // item matches.
    QTreeWidgetItem *group(const QString &text)
    {
        return tree()->findItems(text, Qt::MatchExactly).value(0);
    }
    // Child of the named group with exactly this text. Returns null when the group or the child is
    // missing; the g test in the loop condition keeps a null group from being read.
    QTreeWidgetItem *type(const QString &groupText, const QString &text)
    {
        QTreeWidgetItem *g = group(groupText);
        for (int i = 0; g && i < g->childCount(); ++i) {
            if (g->child(i)->text(0) == text)
                return g->child(i);
        }
        return nullptr;
    }
    // Clicks the item at the centre of its row, as a user would. The parent is expanded and the
    // item scrolled into view first, because a collapsed or hidden row has no visible rect to
    // click.
    void click(QTreeWidgetItem *item)
    {
        // An ASSERT inside a void helper returns from the helper only; the calling test goes on.
        ASSERT_NE(item, nullptr);
        if (item->parent())
            item->parent()->setExpanded(true);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(item).center());
    }
    void checkListingType(int id)
    {
        // Checks row id - 1, so listing type IDs are taken to match list rows counted from 1. For
        // example, ID 3 is the third row.
        child<QListWidget>("EditTipologieAnnuncio")->item(id - 1)->setCheckState(Qt::Checked);
    }
    void addTown(int townId)
    {
        // Adds the town under its database name, then signals that the addition is finished. The
        // tests read the town list and the locality only after both calls.
        m_form->addTownToRequest(townName(townId), townId);
        m_form->requestTownsAdded();
    }
    void selectClient(int id)
    {
        // The combo stores client IDs as item data. activated is emitted by hand because
        // setCurrentIndex does not emit it.
        auto *combo = child<QComboBox>("EditCliente");
        combo->setCurrentIndex(combo->findData(id));
        emit combo->activated(combo->currentIndex());
    }
    // A client, a listing type, a property type and a town: what the checks ask for.
    void fillValid()
    {
        // The price bound gives the request a characteristic, so confirm does not stop at the
        // warning asked when nothing characterises it.
        selectClient(client);
        checkListingType(1);
        click(type("APPARTAMENTI", "Appartamento"));
        addTown(SampleRecords::kTown);
        child<QDoubleSpinBox>("EditPrezzoMax")->setValue(200000);
    }
    // Runs the form's checks and save. Any question asked takes the next queued reply.
    void confirm() { child<QPushButton>("ButtonConferma")->click(); }
    // Another seat's committed change of the request's minimum of bedrooms.
    void otherSeatSetsRooms(int id, int rooms)
    {
        // Commits in its own transaction, so the change is in the database but not in the copy the
        // form has loaded.
        Transaction t(database.db());
        platform::db::executeStatement(
            t, "update RICHIESTE set NR_CAMERE_MIN=? where ID_RICHIESTA=?", {rooms, id});
        t.commit();
    }
    bool isRed(const char *label)
    {
        // The form paints a label red when a failed check names its field.
        return child<QLabel>(label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }
    bool formGone()
    {
        // A closed form is deleted later rather than at once, so pending deletions are run before
        // the QPointer is read.
        tests::TestMainWindowServices::processDeletions();
        return m_form.isNull();
    }
    QString townName(int townId)
    {
        // The name is read from COMUNI, the same text the form shows for the town.
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(t, "select NOME from COMUNI where ID_COMUNE=?", {townId})
            .toString();
    }
    // Binds the values by position and collects the first column as ints, in row order. Queries
    // whose order matters add an order by.
    QList<int> ids(const QString &sql, const QVariantList &values = {})
    {
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(i, values[i]);
        q.execute();
        QList<int> out;
        while (q.next())
            out.append(q.asInt(0));
        return out;
    }
    // Highest request ID, taken as the request saved last.
    int lastRequest() { return ids("select max(ID_RICHIESTA) from RICHIESTE").value(0); }
    // A stored request with one of each list, written as another seat would.
    int storedRequest(int clientId, const QString &extraSet = {})
    {
        Transaction t(database.db());
        const int id = SampleRecords(t).request(clientId);
        if (!extraSet.isEmpty())
            platform::db::executeStatement(
                t, "update RICHIESTE set " + extraSet + " where ID_RICHIESTA=?", {id});
        t.commit();
        return id;
    }
    // Texts of the form's town list, in display order.
    QStringList towns()
    {
        QStringList out;
        auto *list = child<QListWidget>("EditComuni");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Declared first, so it is built before the services that take its connection and destroyed
    // after them.
    tests::TestDatabase database;
    tests::TestMainWindowServices services{database.db()};
    tests::ScriptedPrompter prompter;
    // Goes null once the form is deleted, which formGone relies on.
    QPointer<TFormInsVarRichieste> m_form;
    // Client IDs filled in SetUp.
    int client = 0;
    int otherClient = 0;
};

// Saves a new request with unordered choices and a repeated town, and checks the rows. It reopens
// the request to check every field loads back, then edits the towns and checks the update stores
// exactly the new set without adding a request.
TEST_F(RequestEditorTest, NewRequestReloadsInInsertionOrderAndAnUpdateKeepsExactlyTheNewTowns)
{
    open();
    EXPECT_EQ(m_form->windowTitle(), "Inserimento Richiesta");
    selectClient(client);
    checkListingType(3);
    checkListingType(1);
    click(type("CASE E VILLE", "Villa"));
    click(type("APPARTAMENTI", "Trilocale"));
    click(type("APPARTAMENTI", "Appartamento"));
    // kOtherTown is added before kTown, so the stored town order shows insertion order.
    addTown(SampleRecords::kOtherTown);
    addTown(SampleRecords::kTown);
    addTown(SampleRecords::kOtherTown); // listed once
    child<QSpinBox>("EditMqMin")->setValue(70);
    child<QComboBox>("EditBoxAuto")->setCurrentIndex(1);
    child<QCheckBox>("EditAscensore")->setChecked(true);
    child<QPlainTextEdit>("MemoNote")->setPlainText("Piano alto");
    // No to the question about another insertion closes the form.
    prompter.queueReply(Reply::No);
    confirm();
    EXPECT_EQ(prompter.last().text, kAnother);
    EXPECT_EQ(prompter.last().defaultReply, Reply::No);
    EXPECT_TRUE(formGone());

    const int id = lastRequest();
    // Listing types in list order, property types in tree order, towns in list order.
    EXPECT_EQ(ids("select ID_TIP_ANNUNCIO from RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=?", {id}),
              QList<int>({1, 3}));
    // The three types come back as 1, 4, 9 by row ID, although they were clicked as Villa,
    // Trilocale, Appartamento. Rows are written in tree order, not click order.
    EXPECT_EQ(ids("select ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI where ID_RICHIESTA=? "
                  "order by ID",
                  {id}),
              QList<int>({1, 4, 9}));
    // Two rows, not three: the repeated town was listed once.
    EXPECT_EQ(ids("select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=? order by ID", {id}),
              QList<int>({SampleRecords::kOtherTown, SampleRecords::kTown}));

    open(id);
    EXPECT_EQ(m_form->windowTitle(), "Modifica Richiesta");
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), client);
    // An existing request's client is locked, and the search button becomes the change-client
    // button.
    EXPECT_FALSE(child<QComboBox>("EditCliente")->isEnabled());
    EXPECT_EQ(child<QPushButton>("ButtonCercaCliente")->text(), "Mod. Cliente");
    EXPECT_EQ(m_form->record().listingTypeIds, QList<int>({1, 3}));
    EXPECT_EQ(m_form->record().propertyTypeIds, QList<int>({1, 4, 9}));
    // A group holding a checked type is expanded on load; a group without one stays collapsed.
    EXPECT_TRUE(group("APPARTAMENTI")->isExpanded());
    EXPECT_FALSE(group("TERRENI")->isExpanded());
    EXPECT_EQ(towns(),
              QStringList({townName(SampleRecords::kOtherTown), townName(SampleRecords::kTown)}));
    EXPECT_EQ(child<QSpinBox>("EditMqMin")->value(), 70);
    EXPECT_EQ(child<QComboBox>("EditBoxAuto")->currentText(), "box singolo");
    EXPECT_TRUE(child<QCheckBox>("EditAscensore")->isChecked());
    // Loading alone does not count as a change.
    EXPECT_FALSE(m_form->isModified());

    // Another set of towns: the first one removed, a third one added.
    auto *list = child<QListWidget>("EditComuni");
    // Selecting a row enables the delete button, which asks before it removes the town.
    list->item(0)->setSelected(true);
    EXPECT_TRUE(child<QPushButton>("ButtonEliminaComuni")->isEnabled());
    prompter.queueReply(Reply::Yes);
    child<QPushButton>("ButtonEliminaComuni")->click();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Question);
    addTown(kVerona);
    confirm();
    EXPECT_TRUE(formGone()) << "an existing request closes after its save";
    // The update replaces the town rows: kOtherTown's row goes, and kVerona's row follows kTown's.
    EXPECT_EQ(ids("select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=? order by ID", {id}),
              QList<int>({SampleRecords::kTown, kVerona}));
    // Still one request: the edit updated the row instead of inserting another.
    EXPECT_EQ(ids("select count(*) from RICHIESTE"), QList<int>({1}));
}

// Regression: the keypad's '.' typed in a price grouped thousands, and "150000.50" was saved
// as 15.000.050.
TEST_F(RequestEditorTest, ADotTypedInAPriceIsTheDecimalMark)
{
    open();
    for (const char *name : {"EditPrezzoMin", "EditPrezzoMax"}) {
        auto *price = child<QDoubleSpinBox>(name);
        // Each bound is edited from a full selection, so the typed keys replace the value. Tab
        // then leaves the field, so the spin box takes the text before value() is read.
        price->setFocus();
        price->selectAll();
        tests::typePrice(price, "150000#50");
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(price->value(), 150000.5) << name;
    }
}

// Regression: every '.' typed in a price bound became the decimal mark, so "Prezzo Massimo"
// 250.000 was read as 250,00 and the saved request matched nothing.
TEST_F(RequestEditorTest, APriceTypedWithThousandsDotsKeepsItsValue)
{
    open();
    for (const char *name : {"EditPrezzoMin", "EditPrezzoMax"}) {
        auto *price = child<QDoubleSpinBox>(name);
        // typedPrices pairs key sequences with the value each must give. SCOPED_TRACE names the
        // failing bound and keys.
        for (const tests::TypedPrice &typed : tests::typedPrices()) {
            SCOPED_TRACE(std::string(name) + " " + typed.keys);
            price->setFocus();
            price->selectAll();
            tests::typePrice(price, typed.keys);
            QTest::keyClick(price, Qt::Key_Tab);
            EXPECT_DOUBLE_EQ(price->value(), typed.value);
        }
    }
}

// The bounds take at most eleven digits before the decimal mark: a longer price is cut off as
// it is typed, never stored beyond what the database holds.
TEST_F(RequestEditorTest, APriceBoundTakesAtMostElevenDigits)
{
    open();
    auto *price = child<QDoubleSpinBox>("EditPrezzoMax");
    price->setFocus();
    price->selectAll();
    // Twenty nines are typed and the field keeps eleven, which gives 99999999999.
    QTest::keyClicks(price, "99999999999999999999");
    QTest::keyClick(price, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(price->value(), 99999999999.0);
}

// Each confirm fills one more required field, so each check fires in turn. Each fires with its
// message, its red label and focus on its field, and only the failing field's label is red.
TEST_F(RequestEditorTest, ChecksInTheirOrderWithMessageRedLabelAndFocus)
{
    open();
    struct Step {
        std::function<void()> before;
        const char *message;
        const char *label;
        const char *focus;
    };
    const Step steps[] = {
        {[] {}, "Selezionare un Cliente", "LabelCliente", "EditCliente"},
        {[this] { selectClient(client); }, "Selezionare almeno una Tipologia di Annuncio",
         "LabelTipologieAnnuncio", "EditTipologieAnnuncio"},
        {[this] { checkListingType(2); }, "Selezionare almeno una Tipologia di Immobile",
         "LabelTipologieImmobile", "EditTipologieImmobile"},
        {[this] { click(type("BOX E POSTI AUTO", "Box")); }, "Selezionare un Comune", "LabelComuni",
         "EditComuni"},
    };
    const char *labels[] = {"LabelCliente", "LabelTipologieAnnuncio", "LabelTipologieImmobile",
                            "LabelComuni"};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.message);
        step.before();
        // The second tab is shown before each confirm. The checks after the client one must bring
        // back the first tab; the client check is not held to that.
        child<QTabWidget>("PageControl")->setCurrentIndex(1);
        confirm();
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(step.message));
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
        EXPECT_EQ(prompter.last().title, "Inserimento Richiesta");
        // Exactly one label is red at a time: the previous step's label goes back once its field
        // is filled.
        for (const char *label : labels)
            EXPECT_EQ(isRed(label), std::string(label) == step.label) << label;
        EXPECT_EQ(m_form->focusWidget(), child(step.focus));
        if (std::string(step.label) != "LabelCliente") {
            EXPECT_EQ(child<QTabWidget>("PageControl")->currentIndex(), 0);
        }
    }
    // Nothing characterises the request: No goes back to the price.
    addTown(SampleRecords::kTown);
    prompter.queueReply(Reply::No);
    confirm();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.last().defaultReply, Reply::Yes);
    EXPECT_TRUE(prompter.last().text.endsWith("Continuare con la registrazione?"));
    EXPECT_EQ(m_form->focusWidget(), child("EditPrezzoMin"));
    EXPECT_FALSE(isRed("LabelComuni"));
    EXPECT_TRUE(ids("select ID_RICHIESTA from RICHIESTE").isEmpty());
    // The blank garage item counts as a characteristic.
    child<QComboBox>("EditBoxAuto")->setCurrentIndex(0);
    prompter.queueReply(Reply::No);
    confirm();
    EXPECT_EQ(prompter.last().text, kAnother);
    EXPECT_EQ(ids("select count(*) from RICHIESTE"), QList<int>({1}));
}

TEST_F(RequestEditorTest, TreeGroupSetsItsTypesAndTheExpandButtonTogglesNothing)
{
    open();
    // Clicking a group checks all its types, so the checked IDs number exactly that group's types.
    click(group("APPARTAMENTI"));
    const auto &rules = m_form->propertyTypeTree();
    EXPECT_TRUE(rules.isChecked(0));
    EXPECT_EQ(rules.checkedTypeIds().size(), rules.groups()[0].types.size());
    EXPECT_EQ(group("APPARTAMENTI")->child(0)->checkState(0), Qt::Checked);
    // Unchecking one type clears the group. Checking that type again, the last unchecked one,
    // checks the group.
    click(type("APPARTAMENTI", "Bilocale"));
    EXPECT_EQ(group("APPARTAMENTI")->checkState(0), Qt::Unchecked);
    click(type("APPARTAMENTI", "Bilocale"));
    EXPECT_EQ(group("APPARTAMENTI")->checkState(0), Qt::Checked) << "the last type checks it";

    // editRequest(0) resets the form to an empty new request that is not modified.
    m_form->editRequest(0);
    EXPECT_FALSE(m_form->isModified());
    QTreeWidgetItem *terreni = group("TERRENI");
    // The click lands half an indentation left of the row, on the expand arrow. It must expand the
    // group without checking it or marking a change.
    const QRect row = tree()->visualItemRect(terreni);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree()->indentation() / 2, row.center().y()));
    EXPECT_TRUE(terreni->isExpanded());
    EXPECT_EQ(terreni->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(m_form->propertyTypeTree().anyChecked());
    EXPECT_FALSE(m_form->isModified());
}

TEST_F(RequestEditorTest, OpenSpaceTakesThePlaceOfTerraceAndGarden)
{
    open();
    auto *terrace = child<QCheckBox>("EditTerrazzo");
    auto *garden = child<QCheckBox>("EditGiardino");
    auto *openSpace = child<QCheckBox>("EditSpazioAperto");
    // Open space excludes terrace and garden. Checking it clears and disables both; unchecking it
    // enables them again but leaves them cleared.
    terrace->click();
    garden->click();
    openSpace->click();
    EXPECT_FALSE(terrace->isEnabled() || garden->isEnabled());
    EXPECT_FALSE(terrace->isChecked() || garden->isChecked());
    openSpace->click();
    EXPECT_TRUE(terrace->isEnabled() && garden->isEnabled());
    EXPECT_FALSE(terrace->isChecked());

    // A stored request wishing both: the rule holds on loading too.
    const int id = storedRequest(client, "TERRAZZO='S', SPAZIO_APERTO='S'");
    m_form->editRequest(id);
    EXPECT_TRUE(openSpace->isChecked());
    EXPECT_FALSE(terrace->isChecked() || terrace->isEnabled());
    EXPECT_FALSE(m_form->isModified());
    m_form->editRequest(0);
    EXPECT_TRUE(terrace->isEnabled() && garden->isEnabled());
    EXPECT_FALSE(openSpace->isChecked());
}

// Every control marks the request modified, the Delete key on the garage and condition lists
// included (a change that was lost without a question when it was the only one).
TEST_F(RequestEditorTest, EveryControlMarksTheFormModifiedDeleteKeyIncluded)
{
    // Stored with a garage and a condition, so the Delete key has something to clear in each list.
    const int id = storedRequest(client, "BOX_AUTO='box doppio', CONDIZIONI='buono'");
    open(id);
    struct Change {
        const char *name;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"listing type", [this] { checkListingType(2); }},
        {"tree", [this] { click(type("TERRENI", "Terreno agricolo")); }},
        {"town added", [this] { addTown(kVerona); }},
        {"price", [this] { child<QDoubleSpinBox>("EditPrezzoMin")->setValue(5); }},
        {"area", [this] { child<QSpinBox>("EditMqMax")->setValue(5); }},
        {"rooms", [this] { child<QSpinBox>("EditNrLocaliMin")->setValue(5); }},
        {"bathrooms", [this] { child<QSpinBox>("EditNrServiziMax")->setValue(5); }},
        {"bedrooms", [this] { child<QSpinBox>("EditNrCamereMin")->setValue(5); }},
        {"garage", [this] { child<QComboBox>("EditBoxAuto")->setCurrentIndex(3); }},
        {"garage Delete key",
         [this] { QTest::keyClick(child<QComboBox>("EditBoxAuto"), Qt::Key_Delete); }},
        {"condition Delete key",
         [this] { QTest::keyClick(child<QComboBox>("EditCondizioni"), Qt::Key_Delete); }},
        {"wish", [this] { child<QCheckBox>("EditCantina")->click(); }},
        {"open space", [this] { child<QCheckBox>("EditSpazioAperto")->click(); }},
        {"locality",
         [this] { QTest::keyClicks(child<QComboBox>("EditLocalita")->lineEdit(), "lido"); }},
        {"source", [this] { QTest::keyClicks(child<QComboBox>("EditFONTE")->lineEdit(), "x"); }},
        {"notes", [this] { child<QPlainTextEdit>("MemoNote")->setPlainText("x"); }},
        {"client",
         [this] {
             // The client change goes through the unlock question, answered Yes, before another
             // client is chosen.
             prompter.queueReply(Reply::Yes);
             child<QPushButton>("ButtonCercaCliente")->click();
             selectClient(otherClient);
         }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        // Each change starts from a fresh load of the same request, so no change carries over to
        // the next.
        m_form->editRequest(id);
        ASSERT_FALSE(m_form->isModified());
        c.change();
        EXPECT_TRUE(m_form->isModified());
    }
    m_form->editRequest(id);
    // Delete clears the garage to index -1. That change alone must make the close ask the
    // question.
    QTest::keyClick(child<QComboBox>("EditBoxAuto"), Qt::Key_Delete);
    EXPECT_EQ(child<QComboBox>("EditBoxAuto")->currentIndex(), -1);
    prompter.queueReply(Reply::Cancel);
    m_form->close();
    EXPECT_EQ(prompter.last().text, kModifiedQuestion);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    EXPECT_FALSE(formGone()) << "Cancel keeps it open";
    prompter.queueReply(Reply::No);
    m_form->close();
    EXPECT_TRUE(formGone());
}

// A request whose client is not in the list must never keep the client selected before: the
// next save would have moved the request to that client.
TEST_F(RequestEditorTest, ClientMissingFromTheListIsNeverReplacedByThePreviousSelection)
{
    open();
    // A client selected beforehand, which a later load must not keep.
    selectClient(otherClient);
    // A client and request added by another seat after the list was filled: one reload.
    int newClient = 0;
    {
        Transaction t(database.db());
        newClient = SampleRecords(t).client("VERDI LUCA");
        t.commit();
    }
    const int ofNewClient = storedRequest(newClient);
    // The new client was added after the list was filled, so loading its request must still select
    // it.
    m_form->editRequest(ofNewClient);
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), newClient);

    m_form->editRequest(0);
    selectClient(otherClient);
    // A request with no client: the combo must end with no selection and the client button
    // disabled.
    const int withoutClient = storedRequest(client, "ID_CLIENTE=null");
    m_form->editRequest(withoutClient);
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentIndex(), -1);
    EXPECT_FALSE(child<QPushButton>("ButtonCliente")->isEnabled());
    child<QDoubleSpinBox>("EditPrezzoMin")->setValue(1000);
    // Saving then fails the client check, and the stored request stays without a client.
    confirm();
    EXPECT_EQ(prompter.last().text, "Selezionare un Cliente");
    EXPECT_TRUE(isRed("LabelCliente"));
    EXPECT_EQ(ids("select count(*) from RICHIESTE where ID_CLIENTE is null"), QList<int>({1}));
}

// A save that failed half-way left its deletions pending, for the next save to commit.
TEST_F(RequestEditorTest, FailedSaveKeepsTheFormAndTheOldRows)
{
    const int id = storedRequest(client);
    open(id);
    // A town the save cannot store, so the save fails and the whole of it is undone.
    m_form->addTownToRequest("NESSUN LUOGO", 999999);
    m_form->requestTownsAdded();
    child<QSpinBox>("EditNrCamereMin")->setValue(2);
    confirm();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_TRUE(prompter.last().text.startsWith("La richiesta non è stata salvata: nessun dato è "
                                                "stato memorizzato."));
    // The form stays open, still modified and showing both towns. The database keeps the old town
    // and the old bedroom count.
    EXPECT_FALSE(formGone());
    EXPECT_TRUE(m_form->isModified());
    EXPECT_EQ(towns().size(), 2);
    EXPECT_EQ(ids("select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=?", {id}),
              QList<int>({SampleRecords::kTown}));
    EXPECT_EQ(ids("select NR_CAMERE_MIN from RICHIESTE where ID_RICHIESTA=?", {id}),
              QList<int>({0}));

    // The next save of the window, of another request, commits nothing of the failed one.
    const int other = storedRequest(otherClient);
    m_form->editRequest(other);
    child<QSpinBox>("EditNrCamereMax")->setValue(4);
    confirm();
    EXPECT_TRUE(formGone());
    EXPECT_EQ(ids("select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=?", {id}),
              QList<int>({SampleRecords::kTown}));
    EXPECT_EQ(ids("select NR_CAMERE_MIN from RICHIESTE where ID_RICHIESTA=?", {id}),
              QList<int>({0}));
    EXPECT_EQ(ids("select NR_CAMERE_MAX from RICHIESTE where ID_RICHIESTA=?", {other}),
              QList<int>({4}));
}

// An update that changes no row means the request was deleted meanwhile: it says so.
TEST_F(RequestEditorTest, SavingARequestDeletedElsewhereSaysItNoLongerExists)
{
    const int id = storedRequest(client);
    open(id);
    child<QSpinBox>("EditNrCamereMin")->setValue(2);
    {
        // Another seat deletes the request after it was loaded, so the update changes no row.
        Transaction t(database.db());
        platform::db::executeStatement(t, "delete from RICHIESTE where ID_RICHIESTA=?", {id});
        t.commit();
    }
    confirm();
    EXPECT_TRUE(prompter.last().text.startsWith("La richiesta non esiste più"));
    EXPECT_FALSE(formGone());
    EXPECT_TRUE(ids("select ID_RICHIESTA from RICHIESTE").isEmpty());
    // No town rows are written for the request that no longer exists.
    EXPECT_TRUE(ids("select ID_RICHIESTA from RICHIESTE_COMUNI").isEmpty());
}

// Another seat saved the request while it was open here: the save asks, "Annulla" stores
// nothing and keeps this window's changes, "Sovrascrivi" then stores them.
TEST_F(RequestEditorTest, SavingARequestChangedElsewhereAsksBeforeOverwriting)
{
    const int id = storedRequest(client);
    open(id);
    child<QSpinBox>("EditNrCamereMin")->setValue(2);
    otherSeatSetsRooms(id, 4);
    // Buttons are queued by position, counted from 1 in the caption order
    // Ricarica;Sovrascrivi;Annulla.
    prompter.queueButton(3); // "Annulla"
    confirm();
    EXPECT_TRUE(prompter.last().text.startsWith("La richiesta è stata modificata da un'altra "
                                                "postazione"));
    EXPECT_EQ(prompter.last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
    EXPECT_FALSE(formGone());
    EXPECT_TRUE(m_form->isModified());
    EXPECT_EQ(ids("select NR_CAMERE_MIN from RICHIESTE where ID_RICHIESTA=?", {id}),
              QList<int>({4}));

    // The conflict is still there, so confirm asks again. Sovrascrivi stores 2 over the other
    // seat's 4.
    prompter.queueButton(2); // "Sovrascrivi", asked again
    confirm();
    EXPECT_TRUE(formGone());
    EXPECT_EQ(ids("select NR_CAMERE_MIN from RICHIESTE where ID_RICHIESTA=?", {id}),
              QList<int>({2}));
}

TEST_F(RequestEditorTest, ReloadShowsTheOtherSeatsVersionAndTheNextSaveAsksNothing)
{
    const int id = storedRequest(client);
    open(id);
    child<QSpinBox>("EditNrCamereMin")->setValue(2);
    otherSeatSetsRooms(id, 4);
    // Reload takes the other seat's values, drops the local change and leaves the form unmodified.
    // That version becomes the new base, so the next save asks nothing and stores 3.
    prompter.queueButton(1); // "Ricarica"
    confirm();
    EXPECT_FALSE(formGone());
    EXPECT_FALSE(m_form->isModified());
    EXPECT_EQ(child<QSpinBox>("EditNrCamereMin")->value(), 4);
    const size_t asked = prompter.prompts().size();

    child<QSpinBox>("EditNrCamereMin")->setValue(3);
    confirm();
    EXPECT_TRUE(formGone());
    EXPECT_EQ(prompter.prompts().size(), asked);
    EXPECT_EQ(ids("select NR_CAMERE_MIN from RICHIESTE where ID_RICHIESTA=?", {id}),
              QList<int>({3}));
}

TEST_F(RequestEditorTest, SaveHandsOverInOrderToTheOpenForms)
{
    // owner parents the data module and its progress windows, so both are freed when the test
    // ends.
    QWidget owner;
    auto *dataModule = new desk::data::TDataModuleQueryComposte(
        database.db(), tests::progressWindows(&owner), &owner);
    services.setDataModule(dataModule);
    desk::data::MemTable &listings = dataModule->memTableAnnunci();
    desk::data::MemTable &requests = dataModule->memTableRichieste();
    listings.open();
    requests.open();
    QStringList log;
    // One shared log fixes the order: the listings table closes, then the request search, which
    // already finds the new row in its table, then the listing search.
    QObject::connect(&listings, &desk::data::MemTable::closed, [&] { log << "annunci closed"; });
    StandIn listingSearch(RequestSaveReceiver::Role::ListingSearch, "listing search", log);
    StandIn requestSearch(RequestSaveReceiver::Role::RequestSearch, "request search", log, [&] {
        // Evaluated when the notification arrives, so it shows whether the requests table held the
        // new row at that moment.
        return requests.findRecord(lastRequest()) >= 0 ? QStringLiteral(" row") : QString();
    });
    open();
    fillValid();
    // Yes to another insertion: the form stays, cleared except for the client.
    prompter.queueReply(Reply::Yes);
    confirm();
    const int id = lastRequest();
    EXPECT_EQ(log, QStringList({"annunci closed", QStringLiteral("request search %1 row").arg(id),
                                QStringLiteral("listing search %1").arg(id)}));
    // Yes: the form stays, empty but for the client.
    EXPECT_FALSE(formGone());
    EXPECT_EQ(m_form->requestId(), 0);
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), client);
    EXPECT_TRUE(towns().isEmpty());
    EXPECT_FALSE(m_form->propertyTypeTree().anyChecked());
    EXPECT_EQ(child<QDoubleSpinBox>("EditPrezzoMax")->value(), 0);
    EXPECT_FALSE(m_form->isModified());
}

TEST_F(RequestEditorTest, QuickSearchShowsTheMatchingListingsInTheListingSearch)
{
    int cheap = 0;
    int dear = 0;
    {
        Transaction t(database.db());
        SampleRecords records(t);
        // Two listings of the client are in kTown and one is in kVerona. dear's price is raised to
        // 900000, above the request's maximum of 200000.
        cheap = records.listing(client);
        dear = records.listing(client);
        records.listing(client, kVerona);
        platform::db::executeStatement(
            t, "update ANNUNCI_IMMOBILI set PREZZO=900000 where ID_ANNUNCIO_IMMOBILE=?", {dear});
        t.commit();
    }
    QWidget owner;
    auto *dataModule = new desk::data::TDataModuleQueryComposte(
        database.db(), tests::progressWindows(&owner), &owner);
    services.setDataModule(dataModule);
    desk::data::MemTable &listings = dataModule->memTableAnnunci();

    struct Shown {
        int requestId = -1;
        QString caption;
        QList<int> view;
        bool tableOpen = true;
    };
    std::vector<Shown> shown;
    // Records each listing match view the services are asked to show. The first ID is the request,
    // the rest are the view, and it also notes whether the listings table was open at that moment.
    services.recordedCommands().onCall = [&](const tests::CommandCall &call) {
        if (call.name == "showMatchView Listings")
            shown.push_back({call.ids.value(0), call.text, call.ids.mid(1), listings.isOpen()});
    };
    open();
    EXPECT_TRUE(child<QPushButton>("ButtonMostraIncroci")->isEnabled());
    checkListingType(1);
    click(type("APPARTAMENTI", "Appartamento"));
    addTown(SampleRecords::kTown);
    child<QDoubleSpinBox>("EditPrezzoMax")->setValue(200000);
    EXPECT_TRUE(m_form->isModified());
    // The quick search needs no client and saves nothing, and the modified flag stays as it was.
    child<QPushButton>("ButtonMostraIncroci")->click(); // no client needed
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].requestId, 0);
    EXPECT_EQ(shown[0].caption, "Elenco Annunci incrociati su Richiesta");
    EXPECT_EQ(shown[0].view, QList<int>({cheap}));
    EXPECT_TRUE(shown[0].tableOpen);
    EXPECT_TRUE(listings.isOpen());
    EXPECT_EQ(listings.visibleIds(), QList<int>({cheap}));
    EXPECT_TRUE(m_form->isModified()) << "the quick search leaves Modified as it was";
    EXPECT_TRUE(ids("select ID_RICHIESTA from RICHIESTE").isEmpty());

    // Nothing found: said, and the listing view left as it was.
    child<QDoubleSpinBox>("EditPrezzoMin")->setValue(950000);
    child<QPushButton>("ButtonMostraIncroci")->click();
    EXPECT_EQ(prompter.last().text, "Nessun Annuncio soddisfa le condizioni immesse");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(listings.visibleIds(), QList<int>({cheap}));

    // A request being edited tags the view with its ID.
    const int id = storedRequest(client, "PREZZO_MAX=0, MQ_MAX=500");
    m_form->editRequest(id);
    child<QPushButton>("ButtonMostraIncroci")->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].requestId, id);
    EXPECT_EQ(shown[1].view, QList<int>({cheap, dear}));
}

TEST_F(RequestEditorTest, TrovaVeloceClosesWithoutQuestionAndSavesAsNewRequest)
{
    auto *form = desk::common::openChildForm<TFormInsVarRichieste>();
    m_form = form;
    // Quick search changes the window title and the confirm button caption.
    form->startQuickSearch();
    EXPECT_EQ(form->windowTitle(), "Trova Veloce");
    EXPECT_EQ(child<QPushButton>("ButtonConferma")->text(), "Salva come Richiesta");
    fillValid();
    EXPECT_TRUE(form->isModified());
    // Yes after the save keeps the form as a new-request form, and the button caption stays.
    prompter.queueReply(Reply::Yes);
    confirm();
    EXPECT_EQ(prompter.last().title, "Trova Veloce");
    EXPECT_EQ(ids("select count(*) from RICHIESTE"), QList<int>({1}));
    EXPECT_EQ(form->windowTitle(), "Inserimento Richiesta");
    EXPECT_EQ(child<QPushButton>("ButtonConferma")->text(), "Salva come Richiesta");

    // In quick search, closing with changes asks nothing and the form closes.
    form->startQuickSearch();
    checkListingType(2);
    EXPECT_TRUE(form->isModified());
    const std::size_t before = prompter.prompts().size();
    form->close();
    EXPECT_EQ(prompter.prompts().size(), before) << "no question";
    EXPECT_TRUE(formGone());
}

TEST_F(RequestEditorTest, ClientButtonsFollowTheLockAndTheLinks)
{
    open(storedRequest(client));
    auto *search = child<QPushButton>("ButtonCercaCliente");
    EXPECT_TRUE(search->isEnabled()) << "Mod. Cliente asks, whatever is installed";
    EXPECT_FALSE(child<QPushButton>("ButtonNuovoCliente")->isEnabled());
    // No leaves the client locked and the caption unchanged.
    prompter.queueReply(Reply::No);
    search->click();
    EXPECT_EQ(prompter.last().text,
              "Conferma l'intenzione di modificare il cliente di questa richiesta?");
    EXPECT_EQ(prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    EXPECT_EQ(search->text(), "Mod. Cliente");
    // Yes unlocks the client: the combo is enabled and the button becomes the search button again.
    prompter.queueReply(Reply::Yes);
    search->click();
    EXPECT_EQ(search->text(), "Cerca Cliente");
    EXPECT_TRUE(child<QComboBox>("EditCliente")->isEnabled());
    EXPECT_TRUE(search->isEnabled());

    services.recordedCommands().clear();
    // On a new request, the search button sends a pickClientForRequest command instead of asking.
    m_form->editRequest(0);
    EXPECT_TRUE(search->isEnabled());
    search->click();
    EXPECT_EQ(services.recordedCommands().names(), QStringList{"pickClientForRequest"});
}

TEST_F(RequestEditorTest, ClientSavedElsewhereIsSelectedInANewRequestOnly)
{
    open();
    int added = 0;
    {
        Transaction t(database.db());
        added = SampleRecords(t).client("NERI PAOLA");
        t.commit();
    }
    // A client saved elsewhere, with true as its last field, is selected in a new request and
    // enables the client button.
    desk::common::ClientSaveReceivers::notify({added, "NERI PAOLA", true});
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), added);
    EXPECT_TRUE(child<QPushButton>("ButtonCliente")->isEnabled());

    m_form->editRequest(storedRequest(client));
    // In an existing request the locked client stays, and nothing counts as modified.
    desk::common::ClientSaveReceivers::notify({added, "NERI PAOLA", false});
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), client);
    EXPECT_FALSE(m_form->isModified());
}

// A pick from the client search must not move an existing request to another client behind
// the "Mod. Cliente" question.
TEST_F(RequestEditorTest, PickNeverChangesTheLockedClientOfAnExistingRequest)
{
    open(storedRequest(client));
    m_form->loadClientList();
    // selectClient returns false while the client is locked. After the Yes it accepts the client
    // and marks the form modified.
    EXPECT_FALSE(m_form->selectClient(otherClient));
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), client);
    EXPECT_FALSE(m_form->isModified());
    prompter.queueReply(Reply::Yes);
    child<QPushButton>("ButtonCercaCliente")->click();
    EXPECT_TRUE(m_form->selectClient(otherClient));
    EXPECT_EQ(child<QComboBox>("EditCliente")->currentData().toInt(), otherClient);
    EXPECT_TRUE(m_form->isModified());
}

TEST_F(RequestEditorTest, LocalityOutsideTheListedTownsIsClearedAndTheLastTownDisablesElimina)
{
    {
        Transaction t(database.db());
        // A listing in kTown with this locality, so the loaded request's locality list offers it.
        SampleRecords(t).listing(client, SampleRecords::kTown, "MONTEORTONE");
        t.commit();
    }
    const int id = storedRequest(client, "LOCALITA='MONTEORTONE'");
    open(id);
    auto *locality = child<QComboBox>("EditLocalita");
    EXPECT_EQ(locality->currentText(), "MONTEORTONE");
    EXPECT_EQ(locality->count(), 2);
    auto *list = child<QListWidget>("EditComuni");
    list->item(0)->setSelected(true);
    prompter.queueReply(Reply::Yes);
    // Removing the only town empties the locality list and clears the locality. With no towns
    // left, the delete button is disabled.
    child<QPushButton>("ButtonEliminaComuni")->click();
    EXPECT_TRUE(towns().isEmpty());
    EXPECT_FALSE(child<QPushButton>("ButtonEliminaComuni")->isEnabled());
    EXPECT_EQ(locality->count(), 0);
    EXPECT_EQ(locality->currentText(), "");

    // Typed text is upper-cased.
    QTest::keyClicks(locality->lineEdit(), "monteortone");
    EXPECT_EQ(locality->currentText(), "MONTEORTONE") << "upper case as typed";
    // kVerona's localities do not include it, so adding that town clears the locality again.
    addTown(kVerona);
    EXPECT_EQ(locality->currentText(), "") << "not a locality of VERONA";
}

} // namespace
