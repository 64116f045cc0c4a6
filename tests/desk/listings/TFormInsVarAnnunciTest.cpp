/*
 * Drives the listing editor TFormInsVarAnnunci through its widgets against a test database, with a
 * scripted reply for every prompt. Services gives the form a main window over that database and
 * records its window commands. StandIn logs, in order, the hand-over of a saved listing to other
 * registered forms. Each test opens the editor through openChildForm, sets controls by object name
 * and clicks ButtonConferma. It then checks the prompts shown, the form's state and the rows
 * stored. Replies must be queued before the action that asks, and settle must run after a save
 * that closes the window, before its QPointer is read.
 */
#include "desk/listings/TFormInsVarAnnunci.h"

#include "BuildSettings.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingColumns.h"
#include "desk/listings/ListingRules.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TypedPrices.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/listings/ListingEditorDriver.h"
#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/EventLoop.h"
#include "tests/support/RecordedCommands.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using desk::common::ListingSaveReceiver;
using desk::common::ListingSaveReceivers;
using desk::common::MessageIcon;
using desk::common::Reply;
using desk::listings::TFormInsVarAnnunci;
using tests::SampleRecords;

// The main window as the record forms see it, over the test's database.
class Services : public desk::common::MainWindowServices {
public:
    // Holds the test database by reference, so the database must outlive the services.
    explicit Services(tests::TestDatabase &database) : m_database(database) {}
    platform::db::Database &database() override { return m_database.db(); }
    desk::data::TDataModuleQueryComposte *dataModule() override { return module; }
    QString dataFolder() const override { return m_database.dir().path(); }
    QString photoFolder() const override { return m_database.dir().file("Foto"); }
    // Child forms are simply shown, and the raise, fit and close-all requests always succeed.
    void adoptChildForm(QWidget *form) override { form->show(); }
    bool raiseChildForm(QWidget *) override { return true; }
    bool checkChildFormFits(const QSize &) const override { return true; }
    bool closeAllChildForms() override { return true; }
    // Grid export does nothing here.
    void exportGrid(platform::gridexport::ExportFormat, const QString &, QAbstractItemView *,
                    bool) override
    {
    }
    // Window commands are recorded, so a test can see, for example, which match view the editor
    // asked for.
    desk::common::WindowCommands &commands() override { return recorded; }

    tests::RecordedCommands recorded;
    // The data module a test made, while it lives.
    QPointer<desk::data::TDataModuleQueryComposte> module;

private:
    tests::TestDatabase &m_database;
};

// A form that follows listing saves, writing what it sees into a shared log.
class StandIn : public ListingSaveReceiver {
public:
    // m_registration is declared last, so it registers this receiver under the given role only
    // after the name, log and seen function it relies on are set.
    StandIn(ListingSaveReceiver::Role role, QString name, QStringList &log,
            std::function<QString()> seen = {})
        : m_name(std::move(name)), m_log(log), m_seen(std::move(seen)), m_registration(role, this)
    {
    }
    void listingSaved(int listingId) override
    {
        // One log line per call: the name, the saved listing's id and, when given, what seen
        // returns at that moment, such as " annunci:1 richieste:open".
        m_log << QStringLiteral("%1 %2%3").arg(m_name).arg(listingId).arg(m_seen ? m_seen() : "");
    }

private:
    QString m_name;
    QStringList &m_log;
    std::function<QString()> m_seen;
    ListingSaveReceivers::Registration m_registration;
};

class ListingEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any form opens. TearDown removes it only after deleting the form.
        desk::common::setMainWindowServices(&services);
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        client = records.client("ROSSI MARIO");
        otherClient = records.client("BIANCHI ANNA");
        request = records.request(client);
        // Committed so the editor's own transactions can see both clients and the request.
        t.commit();
    }
    void TearDown() override
    {
        if (auto *form = desk::common::findChildForm<TFormInsVarAnnunci>())
            delete form;
        desk::common::setMainWindowServices(nullptr);
    }

    TFormInsVarAnnunci *openNew()
    {
        auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
        // An id of 0 opens the form on a new listing.
        form->editListing(0);
        return form;
    }
    // Finds a child by object name through the driver; callers dereference the result directly.
    template <typename W> W *child(TFormInsVarAnnunci *form, const QString &name)
    {
        return tests::ListingEditorDriver::child<W>(form, name);
    }
    void chooseType(TFormInsVarAnnunci *form, int listingType, int group, int type)
    {
        tests::ListingEditorDriver::chooseType(form, listingType, group, type);
    }
    // Everything the checks ask for.
    void fillValid(TFormInsVarAnnunci *form, const QString &reference = "ab12")
    {
        // Fills the client, the types, the town and the reference so that every check passes.
        tests::ListingEditorDriver::fillValid(form, client, reference);
    }
    // Reads in a separate read-only transaction, so only what the form committed is seen.
    QVariant stored(const QString &column, int id)
    {
        platform::db::Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(
            t,
            QStringLiteral("select %1 from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?")
                .arg(column),
            {id});
    }
    // Also used with max(ID_ANNUNCIO_IMMOBILE) to get the id of the latest insert.
    int count(const QString &sql, const QVariantList &values = {})
    {
        platform::db::Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return tests::selectInt(t, sql, values);
    }
    // Commits the sample listing so the form's transactions can load it.
    int insertListing(const QVariant &locality = QVariant())
    {
        platform::db::Transaction t(database.db());
        const int id = SampleRecords(t).listing(client, SampleRecords::kTown, locality);
        t.commit();
        return id;
    }
    // Processes pending events, so closes deferred by a save take effect.
    static void settle() { tests::ListingEditorDriver::settle(); }

    tests::TestDatabase database;
    Services services{database};
    tests::ScriptedPrompter prompter;
    int client = 0;
    int otherClient = 0;
    int request = 0;
};

TEST_F(ListingEditorTest, ChecksRefuseInOrderWithTheirMessages)
{
    TFormInsVarAnnunci *form = openNew();
    auto *conferma = child<QPushButton>(form, "ButtonConferma");
    // The messages in the order the checks run; the group and the property type share one message.
    const QStringList expected = {"Selezionare un Cliente",
                                  "Selezionare una Tipologia di Annuncio",
                                  "Selezionare una Tipologia di Immobile",
                                  "Selezionare una Tipologia di Immobile",
                                  "Selezionare un Comune",
                                  "Immettere un Riferimento"};
    // Step i fixes what message i complains about, so the next click fails on the next check. The
    // last step does nothing because the reference stays empty.
    const std::function<void()> steps[] = {
        [&] { form->selectClient(client); },
        [&] {
            for (auto *r : form->findChildren<QRadioButton *>())
                if (r->text() == "Vendita")
                    r->click();
        },
        [&] {
            auto *g = child<QComboBox>(form, "EditMacroTipologie");
            g->setCurrentIndex(g->findData(1));
            // setCurrentIndex does not emit activated, so it is emitted by hand, as a user's
            // choice would emit it.
            emit g->activated(g->currentIndex());
        },
        [&] {
            auto *t = child<QComboBox>(form, "EditTipologiaImmobile");
            t->setCurrentIndex(0);
        },
        [&] { form->setListingTown("ABANO TERME", SampleRecords::kTown); },
        [] {},
    };
    // Each round clicks Conferma, checks the error prompt and then applies the matching step.
    for (int i = 0; i < expected.size(); ++i) {
        conferma->click();
        EXPECT_EQ(prompter.last().text, expected[i]) << i;
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
        steps[i]();
    }
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
    // The failed reference check leaves its label red.
    EXPECT_EQ(child<QLabel>(form, "LabelRiferimento")->styleSheet(), "color: red;");
}

TEST_F(ListingEditorTest, ReferenceTypedInLowerCaseIsStoredUpperAndMustBeUnique)
{
    // Another listing holds "ab12" in lower case.
    const int other = insertListing();
    {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set RIFERIMENTO='ab12' where "
                                       "ID_ANNUNCIO_IMMOBILE=?",
                                       {other});
        t.commit();
    }
    TFormInsVarAnnunci *form = openNew();
    fillValid(form, "ab12");
    // Typed text is shown in upper case at once.
    EXPECT_EQ(child<QLineEdit>(form, "EditRIFERIMENTO")->text(), "AB12");
    // Refused because the lookup ignores case.
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text,
              "Il Riferimento immesso è già stato utilizzato per un altro Annuncio");
    // keyClicks appends, so the reference becomes AB12X.
    QTest::keyClicks(child<QLineEdit>(form, "EditRIFERIMENTO"), "x");
    // No answers the question asked after the successful insert.
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text, "L'annuncio è stata inserito correttamente. Procedere con "
                                    "un nuovo inserimento?");
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI where RIFERIMENTO='AB12X'"), 1);
}

TEST_F(ListingEditorTest, NewListingCannotLeaveFirstPageUnsaved)
{
    TFormInsVarAnnunci *form = openNew();
    auto *pages = child<QTabWidget>(form, "PageControl");
    const QString question = "E` necessario salvare i dati sin qui immessi prima di "
                             "procedere.\r\rSalvarli ora?";
    // No to the save question keeps the first page.
    prompter.queueReply(Reply::No);
    pages->setCurrentIndex(1);
    EXPECT_EQ(prompter.last().text, question);
    EXPECT_EQ(pages->currentIndex(), 0);

    // Yes saves, but the failing check shows its own message and the page does not change.
    prompter.queueReply(Reply::Yes); // with a failing check
    pages->setCurrentIndex(2);
    EXPECT_EQ(prompter.last().text, "Selezionare un Cliente");
    EXPECT_EQ(pages->currentIndex(), 0);

    fillValid(form);
    prompter.queueReply(Reply::Yes);
    // With every check passing, the queued Yes now saves the listing.
    pages->setCurrentIndex(2);
    EXPECT_EQ(pages->currentIndex(), 1); // "Foto e Video", whatever was clicked
    const int id = form->listingId();
    ASSERT_NE(id, 0);
    // listingId and savedListingId both take the new row's id.
    EXPECT_EQ(form->savedListingId(), id);
    EXPECT_EQ(stored("RIFERIMENTO", id).toString(), "AB12");

    // Once the listing is saved, the guard no longer asks.
    pages->setCurrentIndex(2); // pages change freely now
    EXPECT_EQ(pages->currentIndex(), 2);
    child<QLineEdit>(form, "EditINDIRIZZO")->setText("Via Roma 1");
    QPointer<TFormInsVarAnnunci> alive(form);
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    EXPECT_FALSE(alive); // an update closes the window
    EXPECT_EQ(stored("INDIRIZZO", id).toString(), "Via Roma 1");
    // The update changed the same row, so there is still one listing.
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 1);
}

TEST_F(ListingEditorTest, AnotherInsertionKeepsTheClient)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    prompter.queueReply(Reply::Yes);
    // Yes to another insertion resets the form for a new listing.
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Information);
    // The new insertion starts with id 0, the same client, an empty reference, no changes and the
    // insertion title.
    EXPECT_EQ(form->listingId(), 0);
    EXPECT_EQ(child<QComboBox>(form, "EditCliente")->currentData().toInt(), client);
    EXPECT_EQ(child<QLineEdit>(form, "EditRIFERIMENTO")->text(), "");
    EXPECT_FALSE(form->isModified());
    EXPECT_EQ(form->windowTitle(), "Inserimento Annuncio");
}

// ATTIVO, "Nuova Costruzione", the meeting place and the coordinates did not mark the form
// modified, so closing dropped their changes without a question.
TEST_F(ListingEditorTest, EveryFieldMarksTheFormModified)
{
    // Each change runs on a fresh load of the same listing.
    const int id = insertListing();
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    const std::function<void()> changes[] = {
        [&] { child<QCheckBox>(form, "CheckBoxAttivo")->click(); },
        [&] { child<QCheckBox>(form, "EditNuovaCostruzione")->click(); },
        [&] { QTest::keyClicks(child<QLineEdit>(form, "EditLUOGO_X_APPUNTAMENTO"), "x"); },
        [&] {
            child<QCheckBox>(form, "EditMAPPA")->click();
            QTest::keyClicks(child<QLineEdit>(form, "EditCOORD_LAT"), "4");
        },
        [&] { child<QCheckBox>(form, "EditBALCONE")->click(); },
        [&] { QTest::keyClicks(child<QPlainTextEdit>(form, "EditNOTE"), "x"); },
    };
    int n = 0;
    for (const auto &change : changes) {
        // editListing reloads the listing. When the previous change left the form modified it asks
        // first, and the No queued at the end of the previous round answers it.
        form->editListing(id);
        ASSERT_FALSE(form->isModified());
        change();
        EXPECT_TRUE(form->isModified()) << n++;
        prompter.queueReply(Reply::No); // the next editListing asks
    }
    // This last load uses the final queued No, so no reply is left over.
    form->editListing(id);
}

TEST_F(ListingEditorTest, ClosingWithChangesAsksAndRollsBack)
{
    const int id = insertListing();
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(id);
    child<QLineEdit>(form, "EditINDIRIZZO")->setText("Via Nuova");
    // Cancel refuses the close and keeps the window open.
    prompter.queueReply(Reply::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompter.last().text, "Campi modificati. Salvare i dati immessi?");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    // No closes without saving; the address stays as stored.
    prompter.queueReply(Reply::No);
    QPointer<TFormInsVarAnnunci> alive(form);
    EXPECT_TRUE(form->close());
    settle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(stored("INDIRIZZO", id).toString(), "");
}

// Opening another listing with unsaved changes replaced them without a question, and kept
// the first listing's pending rows in the transaction for the next save to commit.
TEST_F(ListingEditorTest, EditingAnotherListingAsksFirst)
{
    const int first = insertListing();
    const int second = insertListing();
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(first);
    child<QLineEdit>(form, "EditINDIRIZZO")->setText("Via Prima");
    prompter.queueReply(Reply::Cancel);
    // Cancel refuses the switch: the first listing and its typed address stay.
    EXPECT_FALSE(form->editListing(second));
    EXPECT_EQ(form->listingId(), first);
    EXPECT_EQ(child<QLineEdit>(form, "EditINDIRIZZO")->text(), "Via Prima");
    prompter.queueReply(Reply::Yes);
    // Yes saves the first listing before loading the second.
    EXPECT_TRUE(form->editListing(second));
    EXPECT_EQ(form->listingId(), second);
    EXPECT_EQ(stored("INDIRIZZO", first).toString(), "Via Prima");
}

TEST_F(ListingEditorTest, LoadedRowSavedUnchangedKeepsEveryColumn)
{
    // The row gets awkward stored values: long fractions, texts not in the combo lists, empty
    // feature strings and coordinates.
    const int id = insertListing("MONTEORTONE");
    {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(
            t,
            "update ANNUNCI_IMMOBILI set NR_LOCALI=2.5, NR_SERVIZI=1.5, PREZZO=1234.5678, "
            "MQ=79.99999999999, MQ_BOX=0.30000000000000004, MQ_GIARDINO=80.1, "
            "PIANO='mezzanino', BOX_AUTO='singolo', BALCONE='S', TERRAZZO='N', "
            "CANTINA='', PREZZO_VISIBILE='', MAPPA='S', COORD_LONG=11789123, "
            "COORD_LAT=45345678, NOTE='nota', DESCRIZIONE='Bella casa', NR_CAMERE=3, "
            "INDIRIZZO_VISIBILE='N', NCOSTRUZIONESN='S', PRIORITA=5, CAP_ANNUNCIO='35031', "
            "SPESE_COND_MENSILI=99.1234, FOTOSN='N' where ID_ANNUNCIO_IMMOBILE=?",
            {id});
        t.commit();
    }
    // Reads the whole row by column name, so columns the editor never writes are compared too.
    auto before = [&] {
        platform::db::Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, "select * from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?");
        q.bind(0, id);
        q.execute();
        q.next();
        QHash<QString, QVariant> row;
        for (int c = 0; c < q.columnCount(); ++c)
            row.insert(q.columnName(c), q.value(c));
        return row;
    };
    const auto original = before();
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(id);
    // A stored value missing from the combo's list is still shown.
    EXPECT_EQ(child<QComboBox>(form, "EditPIANO")->currentText(), "mezzanino");
    // An empty feature string loads as grayed.
    EXPECT_EQ(child<QCheckBox>(form, "EditCANTINA")->checkState(), Qt::PartiallyChecked);
    // MAPPA 'S' enables the coordinate edits.
    EXPECT_TRUE(child<QLineEdit>(form, "EditCOORD_LAT")->isEnabled());
    // Leaving a price edit without typing keeps the value behind its two-decimal display.
    emit child<QLineEdit>(form, "EditPREZZO")->editingFinished();
    // The form is saved with no change typed at all.
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    const auto after = before();
    // Every column that was not null before must hold the same value after.
    for (auto it = original.begin(); it != original.end(); ++it) {
        if (it.key() == "DATA_AGGIORNAMENTO" || it.key() == "CATEGORIA_ANNUNCIO")
            continue;
        // Columns the editor never writes stay as they were; the rest round-trip, nulls
        // becoming their empty value.
        const QVariant was = it.value().isNull() ? QVariant() : it.value();
        const QVariant now = after.value(it.key());
        if (was.isValid()) {
            EXPECT_EQ(now, was) << it.key().toStdString();
        }
    }
    EXPECT_EQ(after.value("NR_LOCALI").toDouble(), 2.5);
    // Regression: the two-decimal display was read back, so 1234.5678 was stored as 1234.57.
    EXPECT_EQ(after.value("PREZZO").toDouble(), 1234.5678);
    EXPECT_EQ(after.value("SPESE_COND_MENSILI").toDouble(), 99.1234);
    EXPECT_EQ(after.value("MQ").toDouble(), 79.99999999999);
    EXPECT_EQ(after.value("MQ_BOX").toDouble(), 0.30000000000000004);
    // The category is computed on save from the listing's types.
    EXPECT_EQ(after.value("CATEGORIA_ANNUNCIO").toString(), "residenziale");
}

// Regression: a typed price was cut to the display's two decimals when the edit was left.
TEST_F(ListingEditorTest, TypedPriceKeepsFourDecimals)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    auto *price = child<QLineEdit>(form, "EditPREZZO");
    price->clear();
    tests::typePrice(price, "2500#1234"); // the keypad's '.' becomes ','
    EXPECT_EQ(price->text(), "2500,1234");
    emit price->editingFinished();
    // Leaving the edit shows the price with two decimals. The save below still stores the four
    // decimals that were typed.
    EXPECT_EQ(price->text(), "€ 2.500,12");
    auto *fees = child<QLineEdit>(form, "EditSPESE_COND_MENSILI");
    // Set directly, with a comma as the decimal mark.
    fees->setText("80,55");
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    EXPECT_EQ(stored("PREZZO", id).toDouble(), 2500.1234);
    EXPECT_EQ(stored("SPESE_COND_MENSILI", id).toDouble(), 80.55);
}

// Regression: every '.' typed in a price became the decimal mark, so "250.000" was read as
// 250,00 and "1.250.000" as 1,25; only the keypad's '.' is the decimal mark.
TEST_F(ListingEditorTest, APriceTypedWithThousandsDotsKeepsItsValue)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    // Both money edits take the same typed forms.
    for (const char *column : {"EditPREZZO", "EditSPESE_COND_MENSILI"}) {
        auto *box = child<QLineEdit>(form, column);
        for (const tests::TypedPrice &typed : tests::typedPrices()) {
            SCOPED_TRACE(std::string(column) + " " + typed.keys);
            box->clear();
            tests::typePrice(box, typed.keys);
            emit box->editingFinished();
            // After leaving the edit, each typed form is shown as the formatted value it must
            // mean.
            EXPECT_EQ(box->text(), desk::listings::ListingRules::formatCurrency(typed.value));
        }
    }
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    // When nothing was saved, the failure shows the last prompt.
    ASSERT_NE(id, 0) << prompter.last().text.toStdString();
    // The boxes keep the last typed value, and that value is saved.
    EXPECT_EQ(stored("PREZZO", id).toDouble(), tests::typedPrices().back().value);
    EXPECT_EQ(stored("SPESE_COND_MENSILI", id).toDouble(), tests::typedPrices().back().value);
}

// Regression: a price beyond what the database holds was saved, sign-flipped (20 nines came
// back as -922.337.203.685.477,63), and the editor said it had saved.
TEST_F(ListingEditorTest, APriceTooLargeToStoreIsRefusedAndNothingIsSaved)
{
    const struct {
        const char *column;
        const char *caption;
        const char *typed;
    } cases[] = {
        {"EditPREZZO", "Prezzo", "99999999999999999999"},
        {"EditPREZZO", "Prezzo", "100.000.000.000"},
        {"EditSPESE_COND_MENSILI", "Spese Condominiali Mensili", "99999999999999999999"},
    };
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    // Each case fills one money edit with a value too large to store and expects a refusal.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        auto *box = child<QLineEdit>(form, c.column);
        box->clear();
        // Keys are typed rather than set, so the edit's key handling applies.
        QTest::keyClicks(box, c.typed);
        emit box->editingFinished();
        // The editor does not reformat a value it cannot take.
        EXPECT_EQ(box->text(), c.typed) << "left as typed";
        child<QPushButton>(form, "ButtonConferma")->click();
        EXPECT_EQ(prompter.last().text,
                  QStringLiteral("Il valore immesso in «%1» non è un numero valido: «%2».")
                      .arg(QString::fromUtf8(c.caption), c.typed));
        EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
        EXPECT_EQ(box->text(), c.typed);
        // Resetting to 0 leaves only the next case's value to fail.
        box->setText("0");
    }
    // The largest price the editors take is saved as typed.
    child<QLineEdit>(form, "EditPREZZO")->setText("99.999.999.999,99");
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    ASSERT_NE(id, 0) << prompter.last().text.toStdString();
    EXPECT_EQ(stored("PREZZO", id).toDouble(), 99999999999.99);
}

// Regression: the three-state boxes went grayed -> ticked -> clear -> ticked, so a feature once
// stated could never be "not stated" again. The two-state boxes a load may gray never turn
// grayed by a click.
TEST_F(ListingEditorTest, FeatureBoxesCycleThroughAllThreeStates)
{
    TFormInsVarAnnunci *form = openNew();
    auto *balcony = child<QCheckBox>(form, "EditBALCONE");
    // A new listing shows the feature box grayed.
    EXPECT_EQ(balcony->checkState(), Qt::PartiallyChecked);
    // From clear, three clicks go ticked, grayed, clear.
    balcony->setCheckState(Qt::Unchecked);
    std::vector<Qt::CheckState> seen;
    for (int i = 0; i < 3; ++i) {
        balcony->click();
        seen.push_back(balcony->checkState());
    }
    EXPECT_EQ(seen, (std::vector{Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked}));

    for (const char *name : {"EditPREZZO_VISIBILE", "EditINDIRIZZO_VISIBILE"}) {
        auto *box = child<QCheckBox>(form, name);
        // These two-state boxes may be grayed by a load. Clicks then go ticked, clear, ticked, and
        // never back to grayed.
        box->setCheckState(Qt::PartiallyChecked);
        seen.clear();
        for (int i = 0; i < 3; ++i) {
            box->click();
            seen.push_back(box->checkState());
        }
        EXPECT_EQ(seen, (std::vector{Qt::Checked, Qt::Unchecked, Qt::Checked})) << name;
    }

    // A stated feature put back to "not stated" is stored as such.
    const int id = insertListing();
    {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set CANTINA='S' where "
                                       "ID_ANNUNCIO_IMMOBILE=?",
                                       {id});
        t.commit();
    }
    prompter.queueReply(Reply::No); // the clicks above are not kept
    form->editListing(id);
    // From ticked, one click grays the box, which saves as an empty string.
    child<QCheckBox>(form, "EditCANTINA")->click();
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    EXPECT_EQ(stored("CANTINA", id).toString(), "");
}

// Regression: with a coordinate lookup under way the close after an insert was refused, the
// window kept ListingId 0 although the row existed, and the next "Conferma" inserted the
// listing a second time.
TEST_F(ListingEditorTest, InsertDuringCoordinateLookupIsNeverInsertedTwice)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    // Ticking MAPPA starts a coordinate lookup.
    child<QCheckBox>(form, "EditMAPPA")->click(); // the lookup starts
    prompter.queueReply(Reply::No);               // no further insertion: the window closes...
    child<QPushButton>(form, "ButtonConferma")->click();
    QPointer<TFormInsVarAnnunci> alive(form);
    ASSERT_TRUE(alive); // ...which the running lookup refuses
    EXPECT_EQ(prompter.last().text,
              "Calcolo delle coordinate in corso: attendere la fine prima di chiudere.");
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    // The insert happened: the window holds the new row's id, so a later save updates it.
    EXPECT_EQ(form->listingId(), id);
    EXPECT_EQ(form->savedListingId(), id);

    // The lookup fails (the test build's map service cannot be reached).
    tests::runUntil([&] { return prompter.last().text.startsWith("Impossibile calcolare"); },
                    30000);
    // runUntil waits up to 30000 ms; the assert ends the test if the failure message never came.
    ASSERT_TRUE(prompter.last().text.startsWith("Impossibile calcolare"));
    QTest::keyClicks(child<QLineEdit>(form, "EditRIFERIMENTO"), "X");
    // The lookup is over, so this save updates the row and the window closes.
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    EXPECT_FALSE(alive); // an update closes the window
    // Still one row: the listing was not inserted a second time.
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 1);
    EXPECT_EQ(stored("RIFERIMENTO", id).toString(), "AB12X");
}

// Regression: a duplicate whose own save was refused (its drawn reference taken) was later
// stored without its photos and videos, with FOTOSN 'N'.
TEST_F(ListingEditorTest, DuplicateStoredAfterARefusedSaveStillGetsTheGallery)
{
    const int source = insertListing();
    {
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        records.photo(source);
        records.video(source);
        platform::db::executeStatement(t, "update OPZIONI set GEN_RIFERIMENTO='S' where ID=0");
        // The generator value plus one is the reference the duplicate draws, padded to three
        // digits, so 6 would give "007".
        const qint64 next = platform::db::generatorValue(t, "GEN_RIFERIMENTO", 0) + 1;
        // The reference the duplicate will draw is taken already.
        platform::db::executeStatement(
            t,
            "update ANNUNCI_IMMOBILI set RIFERIMENTO=? where "
            "ID_ANNUNCIO_IMMOBILE=?",
            {QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0')), source});
        t.commit();
    }
    TFormInsVarAnnunci *form = openNew();
    // duplicateListing returns false when its save is refused, and nothing is inserted.
    EXPECT_FALSE(form->duplicateListing(source));
    EXPECT_EQ(prompter.last().text,
              "Il Riferimento immesso è già stato utilizzato per un altro Annuncio");
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 1);

    // Appending B frees the reference, so the next save inserts the copy.
    QTest::keyClicks(child<QLineEdit>(form, "EditRIFERIMENTO"), "B");
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    const int copy = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    ASSERT_NE(copy, source);
    // The copy still gets the source's photo and video, and FOTOSN "S".
    EXPECT_EQ(count("select count(*) from PHOTOGALLERY where ID_ANNUNCIO_IMMOBILE=?", {copy}), 1);
    EXPECT_EQ(count("select count(*) from VIDEOGALLERY where ID_ANNUNCIO_IMMOBILE=?", {copy}), 1);
    EXPECT_EQ(stored("FOTOSN", copy).toString(), "S");
    // The source keeps its own.
    EXPECT_EQ(count("select count(*) from PHOTOGALLERY where ID_ANNUNCIO_IMMOBILE=?", {source}), 1);
}

// Regression: a reference of blanks only was accepted.
TEST_F(ListingEditorTest, ReferenceOfBlanksIsRefusedAsEmpty)
{
    TFormInsVarAnnunci *form = openNew();
    // Blanks only count as no reference.
    fillValid(form, "   ");
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text, "Immettere un Riferimento");
    EXPECT_EQ(child<QLabel>(form, "LabelRiferimento")->styleSheet(), "color: red;");
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
}

// Regression: when the save asked for by leaving the first page failed, the request stayed,
// and a later plain "Conferma" jumped to the photo page without asking anything.
TEST_F(ListingEditorTest, RefusedSaveForThePhotoPageLeavesNoPageChangePending)
{
    TFormInsVarAnnunci *form = openNew();
    auto *pages = child<QTabWidget>(form, "PageControl");
    // Yes asks for a save that then fails on the client check.
    prompter.queueReply(Reply::Yes); // save now, with no client chosen
    pages->setCurrentIndex(1);
    EXPECT_EQ(prompter.last().text, "Selezionare un Cliente");
    fillValid(form);
    prompter.queueReply(Reply::No);
    QPointer<TFormInsVarAnnunci> alive(form);
    // This Conferma must ask about another insertion, as a first insert does, instead of moving to
    // the photo page.
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text, "L'annuncio è stata inserito correttamente. Procedere con "
                                    "un nuovo inserimento?");
    settle();
    EXPECT_FALSE(alive);
}

// Regression: a character the database cannot store was reported without the field, in terms
// of the code page.
TEST_F(ListingEditorTest, CharacterOutsideTheCodePageNamesTheField)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    auto *descriptions = child<QTabWidget>(form, "PageControlDescrizioni");
    auto *spanish = child<QPlainTextEdit>(form, "EditDESCRIZIONE_SPA");
    // The character cannot be stored, and it sits in a description tab that is not the one shown.
    spanish->setPlainText(QString::fromUtf8("Casa luminosa ✓"));
    ASSERT_NE(descriptions->currentWidget(), spanish);
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text,
              QString::fromUtf8("«Descrizione in Spagnolo»: il carattere «✓» non è ammesso."));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    // The failing field's tab is brought to the front.
    EXPECT_EQ(descriptions->currentWidget(), spanish);
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);

    spanish->clear();
    // The emoji takes two UTF-16 units, and the expected message shows it whole.
    child<QLineEdit>(form, "EditNOTE_PREZZO")->setText(QString::fromUtf8("trattabile 😀"));
    child<QPushButton>(form, "ButtonConferma")->click();
    EXPECT_EQ(prompter.last().text,
              QString::fromUtf8("«Note Prezzo»: il carattere «😀» non è ammesso."));
    EXPECT_FALSE(prompter.last().text.contains("1252"));
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
}

TEST_F(ListingEditorTest, HandOverRunsInItsFixedOrder)
{
    // A real data module over the test database, which the forms reach through services.module.
    desk::data::TDataModuleQueryComposte dataModule(database.db(), tests::progressWindows(nullptr));
    services.module = &dataModule;
    // Both tables are open, so the log shows what the hand-over does to each.
    dataModule.memTableAnnunci().open();
    dataModule.memTableRichieste().open();
    QStringList log;
    auto tables = [&] {
        return QStringLiteral(" annunci:%1 richieste:%2")
            .arg(dataModule.memTableAnnunci().recordCount())
            .arg(dataModule.memTableRichieste().isOpen() ? "open" : "closed");
    };
    // Magazine has no seen function, so its line holds only the name and the id.
    StandIn magazine(ListingSaveReceiver::Role::MagazineSending, "magazine", log);
    StandIn clients(ListingSaveReceiver::Role::ClientSearch, "clients", log, tables);
    StandIn requests(ListingSaveReceiver::Role::RequestSearch, "requests", log, tables);
    StandIn listings(ListingSaveReceiver::Role::ListingSearch, "listings", log, tables);
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    // No ends the insertion; settle then lets the hand-over and the close run.
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    settle();
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    const QString n = QString::number(id);
    // Receivers run listings, requests, clients, magazine, which is not the order they registered
    // in. The listing table already holds the new row at the first receiver. The request table is
    // closed by the time the client search runs.
    EXPECT_EQ(log, (QStringList{"listings " + n + " annunci:1 richieste:open",
                                "requests " + n + " annunci:1 richieste:open",
                                "clients " + n + " annunci:1 richieste:closed", "magazine " + n}));
}

TEST_F(ListingEditorTest, MostraIncrociListsTheRequestsOfUnsavedValues)
{
    int secondRequest = 0;
    {
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        // A second request, from the other client, with a top price of 100000; every request then
        // gets a minimum price of 0.
        secondRequest = records.request(otherClient);
        platform::db::executeStatement(t,
                                       "update RICHIESTE set PREZZO_MAX=100000 where "
                                       "ID_RICHIESTA=?",
                                       {secondRequest});
        platform::db::executeStatement(t, "update RICHIESTE set PREZZO_MIN=0");
        t.commit();
    }
    desk::data::TDataModuleQueryComposte dataModule(database.db(), tests::progressWindows(nullptr));
    services.module = &dataModule;
    // Stays -1 unless the request match view is asked for.
    int viewerTag = -1;
    QString viewerCaption;
    // Captures the tag and the caption of the request match view the editor asks the main window
    // for.
    services.recorded.onCall = [&](const tests::CommandCall &call) {
        if (call.name != "showMatchView Requests")
            return;
        viewerTag = call.ids.value(0);
        viewerCaption = call.text;
    };
    TFormInsVarAnnunci *form = openNew();
    chooseType(form, 1, 1, SampleRecords::kApartment);
    form->setListingTown("ABANO TERME", SampleRecords::kTown);
    auto *price = child<QLineEdit>(form, "EditPREZZO");
    price->clear();
    QTest::keyClicks(price, "150.000"); // the typed '.' becomes ','
    // setText replaces the typed text, so the value used is 150000.
    price->setText("150000");
    // Matches are looked up from the unsaved values; no row is stored and the form stays modified.
    child<QPushButton>(form, "ButtonMostraIncroci")->click();
    EXPECT_EQ(viewerTag, 0);
    EXPECT_EQ(viewerCaption, "Elenco Richieste incrociati su Annuncio");
    // 150000 is above the second request's top price of 100000, so only the first request matches.
    EXPECT_EQ(dataModule.memTableRichieste().filledView().ids(), QList<int>{request});
    EXPECT_TRUE(dataModule.memTableRichieste().isOpen());
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
    EXPECT_TRUE(form->isModified());

    // A formatted value is parsed too. 90000 is within both requests.
    price->setText("€ 90.000,00");
    child<QPushButton>(form, "ButtonMostraIncroci")->click();
    EXPECT_EQ(dataModule.memTableRichieste().filledView().ids(),
              (QList<int>{request, secondRequest}));

    // No request asks for the other town, so the lookup reports an error.
    form->setListingTown("AGLIÈ", SampleRecords::kOtherTown);
    child<QPushButton>(form, "ButtonMostraIncroci")->click();
    EXPECT_EQ(prompter.last().text, "Nessuna Richiesta soddisfa le condizioni immesse");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
}

TEST_F(ListingEditorTest, DuplicateCopiesTheListingAndItsGallery)
{
    const int source = insertListing();
    {
        platform::db::Transaction t(database.db());
        SampleRecords records(t);
        records.photo(source);
        records.video(source);
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set RIFERIMENTO='A12', "
                                       "NR_LOCALI=3.5 where ID_ANNUNCIO_IMMOBILE=?",
                                       {source});
        t.commit();
    }
    TFormInsVarAnnunci *form = openNew();
    // duplicateListing stores the copy at once and returns true.
    ASSERT_TRUE(form->duplicateListing(source));
    const int copy = form->listingId();
    EXPECT_NE(copy, source);
    EXPECT_EQ(form->savedListingId(), copy);
    // The copy's reference gets the first free suffix.
    EXPECT_EQ(stored("RIFERIMENTO", copy).toString(), "A12_1");
    EXPECT_EQ(stored("NR_LOCALI", copy).toDouble(), 3.5);
    EXPECT_EQ(stored("FOTOSN", copy).toString(), "S");
    EXPECT_EQ(count("select count(*) from PHOTOGALLERY where ID_ANNUNCIO_IMMOBILE=?", {copy}), 1);
    EXPECT_EQ(count("select count(*) from VIDEOGALLERY where ID_ANNUNCIO_IMMOBILE=?", {copy}), 1);
    // The window keeps the insertion title, although the copy is already stored.
    EXPECT_EQ(form->windowTitle(), "Inserimento Annuncio");
    // The copy starts with no map query and no unsaved changes.
    EXPECT_TRUE(form->mapQuery().isEmpty());
    EXPECT_FALSE(form->isModified());
}

TEST_F(ListingEditorTest, ModClienteAsksBeforeUnlocking)
{
    const int id = insertListing();
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(id);
    auto *button = child<QPushButton>(form, "ButtonCercaCliente");
    // A loaded listing locks the client combo behind this button.
    EXPECT_EQ(button->text(), "Mod. Cliente");
    EXPECT_FALSE(child<QComboBox>(form, "EditCliente")->isEnabled());
    prompter.queueReply(Reply::No);
    button->click();
    EXPECT_EQ(prompter.last().text,
              "Conferma l'intenzione di modificare il cliente di questo annuncio?");
    // The question defaults to No.
    EXPECT_EQ(prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(button->text(), "Mod. Cliente");
    prompter.queueReply(Reply::Yes);
    button->click();
    // Yes unlocks the combo and renames the button.
    EXPECT_EQ(button->text(), "Cerca Cliente");
    EXPECT_TRUE(child<QComboBox>(form, "EditCliente")->isEnabled());
}

TEST_F(ListingEditorTest, BadTypedNumberIsRefusedAndLosesNothing)
{
    TFormInsVarAnnunci *form = openNew();
    fillValid(form);
    // A number followed by text must be refused, not read as 80.
    child<QLineEdit>(form, "EditMQ")->setText("80 mq");
    // 300 characters, more than the column holds.
    const QString locality(300, QLatin1Char('L'));
    child<QComboBox>(form, "EditLOCALITA")->lineEdit()->setText(locality);
    child<QPushButton>(form, "ButtonConferma")->click();
    // The refusal names MQ, not the locality. No row is stored and the typed text stays.
    EXPECT_TRUE(prompter.last().text.startsWith("Il valore immesso in «MQ» non è un numero"));
    EXPECT_EQ(count("select count(*) from ANNUNCI_IMMOBILI"), 0);
    EXPECT_EQ(child<QLineEdit>(form, "EditMQ")->text(), "80 mq");
    child<QLineEdit>(form, "EditMQ")->setText("80,5");
    prompter.queueReply(Reply::No);
    child<QPushButton>(form, "ButtonConferma")->click();
    const int id = count("select max(ID_ANNUNCIO_IMMOBILE) from ANNUNCI_IMMOBILI");
    EXPECT_EQ(stored("MQ", id).toDouble(), 80.5);
    // The over-long locality is cut to 255 characters rather than refused.
    EXPECT_EQ(stored("LOCALITA", id).toString(), QString(255, QLatin1Char('L')));
}

} // namespace

namespace {

// Both pages drawn with a loaded listing; with ZELK_SCREENSHOT_DIR set the pictures are kept
// there (docs/screenshots), otherwise only their drawing is checked.
TEST_F(ListingEditorTest, PagesDrawWithALoadedListing)
{
    const int id = insertListing("MONTEORTONE");
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    // A fixed size, so saved pictures have the same dimensions on every run.
    form->resize(1000, 760);
    form->editListing(id);
    auto *pages = child<QTabWidget>(form, "PageControl");
    // An empty or unset variable means no picture is saved.
    const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
    const char *names[] = {"listing-editor-main.png", "listing-editor-media.png"};
    for (int page = 0; page < 2; ++page) {
        pages->setCurrentIndex(page);
        settle();
        // Grabbing paints the page; when no folder is set, this painting is all that is checked.
        const QImage image = form->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!folder.isEmpty()) {
            EXPECT_TRUE(image.save(folder + "/" + names[page]));
        }
    }
}

} // namespace

namespace {

// The built-in map service address of the test build cannot be resolved: the computation
// fails, says why, and leaves the coordinates and the modified state as they were.
TEST_F(ListingEditorTest, FailedCoordinateComputationChangesNothing)
{
    const int id = insertListing();
    {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set MAPPA='S', COORD_LONG=111, "
                                       "COORD_LAT=222 where ID_ANNUNCIO_IMMOBILE=?",
                                       {id});
        t.commit();
    }
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(id);
    child<QPushButton>(form, "ButtonRicalcola")->click();
    // Waits up to 30000 ms for the first prompt.
    tests::runUntil([&] { return !prompter.prompts().empty(); }, 30000);
    ASSERT_FALSE(prompter.prompts().empty());
    EXPECT_TRUE(prompter.last().text.startsWith(
        "Impossibile calcolare le coordinate per la mappa a causa del seguente errore:"));
    // The loaded coordinates stay as they were.
    EXPECT_EQ(child<QLineEdit>(form, "EditCOORD_LONG")->text(), "111");
    EXPECT_EQ(child<QLineEdit>(form, "EditCOORD_LAT")->text(), "222");
    EXPECT_FALSE(form->isModified());
    // The map query stays on the form after the failed computation.
    EXPECT_FALSE(form->mapQuery().isEmpty());
}

} // namespace

namespace {

// A failed check turns a label red and moves the focus: every field a check can fail on names
// a label and a control of the editor, on the page "Dati Principali" exactly when it says so.
TEST_F(ListingEditorTest, EveryCheckFailurePointsAtControlsOfTheEditor)
{
    using desk::listings::ListingChecks;
    TFormInsVarAnnunci *form = openNew();
    auto *mainPage = child<QWidget>(form, "TabSheetDatiPrincipali");
    // Walks every field ListingChecks can report.
    for (const desk::listings::ListingCheckField field : ListingChecks::fields()) {
        const desk::listings::ListingCheckTarget target = ListingChecks::target(field);
        auto *label = child<QWidget>(form, QLatin1String(target.label));
        auto *focus = child<QWidget>(form, QLatin1String(target.focus));
        // Both object names must exist in the editor; a missing one ends the test at that field.
        ASSERT_TRUE(label && focus) << target.label;
        EXPECT_EQ(mainPage->isAncestorOf(label), target.onMainPage) << target.label;
        EXPECT_EQ(mainPage->isAncestorOf(focus), target.onMainPage) << target.focus;
    }
}

// "Mostra in GoogleMaps" before any computation: the map page of the coordinates the edits
// hold, the loaded ones first and then those typed over them.
TEST_F(ListingEditorTest, MapButtonShowsTheCoordinatesOfTheEdits)
{
    const int id = insertListing();
    {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(t,
                                       "update ANNUNCI_IMMOBILI set MAPPA='S', "
                                       "COORD_LONG=11789123, COORD_LAT=45345678 where "
                                       "ID_ANNUNCIO_IMMOBILE=?",
                                       {id});
        t.commit();
    }
    const QString base = QString::fromUtf8(build::mapServiceUrl);
    // Records each URL opened with the map service's scheme.
    tests::UrlRecorder browser({QUrl(base).scheme()});
    auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
    form->editListing(id);
    auto *button = child<QPushButton>(form, "ButtonMostraGoogleMaps");
    // The first click uses the loaded coordinates.
    button->click();
    // Coordinates typed over the loaded ones are used without any computation.
    child<QLineEdit>(form, "EditCOORD_LONG")->setText("-1500000");
    child<QLineEdit>(form, "EditCOORD_LAT")->setText("44000000");
    button->click();
    ASSERT_EQ(browser.opened().size(), 2);
    // Stored coordinates are millionths of a degree, shown with five decimals, latitude first:
    // 45345678 becomes 45.34568 and 11789123 becomes 11.78912, both rounded.
    EXPECT_EQ(browser.opened()[0].toEncoded(),
              base + "/maps?hl=it&f=q&q=45.34568,11.78912&mrt=loc&z=16");
    // -1500000 becomes -1.50000, so a negative longitude keeps its sign.
    EXPECT_EQ(browser.opened()[1].toEncoded(),
              base + "/maps?hl=it&f=q&q=44.00000,-1.50000&mrt=loc&z=16");
}

} // namespace
