// The listing editor on one seat while another seat saves the same listing, or a listing with
// the same new reference: once on two embedded attachments, once through a Firebird server.
#include "desk/common/OpenChildForm.h"
#include "desk/listings/ListingStore.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TwoSeats.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/listings/ListingEditorDriver.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMainWindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using desk::common::Reply;
using desk::listings::ListingStore;
using desk::listings::TFormInsVarAnnunci;
using platform::db::Transaction;
using tests::ListingEditorDriver;

// The tests compare only the start of the conflict prompt with this text.
const QString kConflict = QStringLiteral("L'annuncio è stato modificato da un'altra postazione");
const QString kReferenceTaken =
    QStringLiteral("Il Riferimento immesso è già stato utilizzato per un altro Annuncio");

// Seat B runs the editor; seat A is the other seat of the agency.
class ListingSeatsTest : public ::testing::TestWithParam<tests::SeatEngine> {
protected:
    // Seat A creates the client and the listing and commits them, so seat B's editor can load
    // them.
    void SetUp() override
    {
        Transaction t(seats.seatA());
        tests::SampleRecords records(t);
        client = records.client(QStringLiteral("ROSSI MARIO"));
        listing = records.listing(client);
        t.commit();
    }
    // Deletes any editor a test left open, so the next test starts with no child form.
    void TearDown() override
    {
        if (auto *form = desk::common::findChildForm<TFormInsVarAnnunci>())
            delete form;
    }

    TFormInsVarAnnunci *openEditor(int id)
    {
        auto *form = desk::common::openChildForm<TFormInsVarAnnunci>();
        form->editListing(id);
        return form;
    }
    QLineEdit *edit(QWidget *form, const char *name)
    {
        return ListingEditorDriver::child<QLineEdit>(form, QLatin1String(name));
    }
    // Settling after the click lets a close scheduled by the save take effect before a QPointer is
    // checked.
    void save(QWidget *form)
    {
        ListingEditorDriver::child<QPushButton>(form, QStringLiteral("ButtonConferma"))->click();
        ListingEditorDriver::settle();
    }
    // Seat A's editor saves the listing with one column changed.
    void otherSeatSaves(const QString &column, const QVariant &value)
    {
        Transaction t(seats.seatA());
        ListingStore store(t);
        desk::listings::ListingValues values = store.load(listing)->values;
        values.insert(column, value);
        store.save(listing, values);
        t.commit();
    }
    QVariant stored(const QString &column)
    {
        // Reads on seat A in its own read-only transaction, so only committed rows are seen.
        Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(
            t,
            QStringLiteral("select %1 from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?")
                .arg(column),
            {listing});
    }

    // Built from the test parameter, so each test runs once for every seat engine in the
    // instantiation.
    tests::TwoSeats seats{GetParam()};
    // The editor's services work on seat B, the seat that otherSeatSaves does not use.
    tests::TestMainWindowServices services{seats.seatB()};
    // Replies are queued before the click that asks for them; last() and prompts() record what was
    // shown.
    tests::ScriptedPrompter prompter;
    int client = 0;
    int listing = 0;
};

// Regression: the seat that saved second wrote its whole row back over the first seat's change.
TEST_P(ListingSeatsTest, SecondSeatsSaveAsksAndReloadTakesTheOtherVersion)
{
    TFormInsVarAnnunci *form = openEditor(listing);
    otherSeatSaves(QStringLiteral("INDIRIZZO"), QStringLiteral("Via dell'Altra 1"));
    edit(form, "EditNOTE_PREZZO")->setText(QStringLiteral("trattabile"));
    // Button numbers count from 1, in the order of the captions checked below.
    prompter.queueButton(1); // "Ricarica"
    save(form);
    EXPECT_TRUE(prompter.last().text.startsWith(kConflict));
    EXPECT_EQ(prompter.last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
    // Reload keeps the window open on the reloaded listing.
    QPointer<TFormInsVarAnnunci> alive(form);
    ASSERT_TRUE(alive);
    EXPECT_EQ(edit(form, "EditINDIRIZZO")->text(), QStringLiteral("Via dell'Altra 1"));
    // The reload drops this seat's unsaved note, marks the form unmodified and writes nothing.
    EXPECT_EQ(edit(form, "EditNOTE_PREZZO")->text(), QString());
    EXPECT_FALSE(form->isModified());
    EXPECT_EQ(stored(QStringLiteral("INDIRIZZO")).toString(), QStringLiteral("Via dell'Altra 1"));
    EXPECT_EQ(stored(QStringLiteral("NOTE_PREZZO")).toString(), QString());

    // The version now shown is the one stored: the next save asks nothing.
    edit(form, "EditNOTE_PREZZO")->setText(QStringLiteral("trattabile"));
    // This save closes the window and stores this note next to the other seat's address.
    save(form);
    EXPECT_FALSE(alive);
    EXPECT_EQ(stored(QStringLiteral("INDIRIZZO")).toString(), QStringLiteral("Via dell'Altra 1"));
    EXPECT_EQ(stored(QStringLiteral("NOTE_PREZZO")).toString(), QStringLiteral("trattabile"));
}

TEST_P(ListingSeatsTest, OverwriteStoresThisSeatsValuesAndCancelStoresNothing)
{
    TFormInsVarAnnunci *form = openEditor(listing);
    otherSeatSaves(QStringLiteral("INDIRIZZO"), QStringLiteral("Via dell'Altra 1"));
    edit(form, "EditNOTE_PREZZO")->setText(QStringLiteral("trattabile"));
    // Cancel leaves the form open and modified, with its edits, and stores nothing.
    prompter.queueButton(3); // "Annulla"
    save(form);
    QPointer<TFormInsVarAnnunci> alive(form);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->isModified());
    EXPECT_EQ(edit(form, "EditNOTE_PREZZO")->text(), QStringLiteral("trattabile"));
    EXPECT_EQ(stored(QStringLiteral("NOTE_PREZZO")).toString(), QString());

    prompter.queueButton(2); // "Sovrascrivi", asked again
    save(form);
    EXPECT_FALSE(alive);
    // Two prompts in all: nothing was reloaded, so the second save met the conflict again.
    EXPECT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(stored(QStringLiteral("NOTE_PREZZO")).toString(), QStringLiteral("trattabile"));
    // Overwrite stores this seat's whole row. The address goes back to the empty value this seat
    // had loaded, and the other seat's change is gone.
    EXPECT_EQ(stored(QStringLiteral("INDIRIZZO")).toString(), QString());
}

TEST_P(ListingSeatsTest, TheWindowsOwnSavesAreNoConflict)
{
    // A new listing: the page guard inserts it first, and the later update must count that row as
    // the window's own.
    TFormInsVarAnnunci *form = openEditor(0);
    ListingEditorDriver::fillValid(form, client, QStringLiteral("NUOVO"));
    // Stored through the page guard: the window stays open on the new listing.
    prompter.queueReply(Reply::Yes);
    // Leaving the first page asks to save; the queued Yes answers, and the listing is inserted.
    ListingEditorDriver::child<QTabWidget>(form, QStringLiteral("PageControl"))->setCurrentIndex(1);
    const int id = form->listingId();
    ASSERT_NE(id, 0);
    edit(form, "EditINDIRIZZO")->setText(QStringLiteral("Via Nuova 2"));
    save(form);
    EXPECT_EQ(desk::common::findChildForm<TFormInsVarAnnunci>(), nullptr);
    // The single prompt is the page guard's question; the update asked nothing.
    EXPECT_EQ(prompter.prompts().size(), 1u);
    Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(platform::db::selectValue(t,
                                        QStringLiteral("select INDIRIZZO from ANNUNCI_IMMOBILI "
                                                       "where ID_ANNUNCIO_IMMOBILE=?"),
                                        {id})
                  .toString(),
              QStringLiteral("Via Nuova 2"));
}

// Regression: two seats saving the same new reference at once could both succeed (the check
// found nothing on either seat). Now one of them gets the message, and loses nothing.
TEST_P(ListingSeatsTest, SameNewReferenceFromTwoSeatsAtOnceStoresOneListing)
{
    // This transaction stays uncommitted until after seat B's save.
    Transaction otherSave(seats.seatA());
    {
        tests::SampleRecords records(otherSave);
        const int other = records.listing(client);
        // The other listing gets the same reference in upper case.
        platform::db::executeStatement(otherSave,
                                       QStringLiteral("update ANNUNCI_IMMOBILI set "
                                                      "RIFERIMENTO='AB12' where "
                                                      "ID_ANNUNCIO_IMMOBILE=?"),
                                       {other});
    }
    TFormInsVarAnnunci *form = openEditor(0);
    // The reference is typed in lower case, so it matches the other row only when case is ignored.
    ListingEditorDriver::fillValid(form, client, QStringLiteral("ab12"));
    edit(form, "EditINDIRIZZO")->setText(QStringLiteral("Via Doppia 3"));
    save(form); // its check cannot see the other seat's row, not committed yet
    // The save is still refused, with the same text the reference check uses.
    EXPECT_EQ(prompter.last().text, kReferenceTaken);
    // Committing after the refusal makes the other row visible to the final counts.
    otherSave.commit();
    QPointer<TFormInsVarAnnunci> alive(form);
    ASSERT_TRUE(alive);
    // The refused insert leaves no id behind, so the next save inserts rather than updates.
    EXPECT_EQ(form->listingId(), 0);
    EXPECT_EQ(
        ListingEditorDriver::child<QLabel>(form, QStringLiteral("LabelRiferimento"))->styleSheet(),
        QStringLiteral("color: red;"));
    // The reference label turns red and every typed value stays in the form.
    EXPECT_EQ(edit(form, "EditRIFERIMENTO")->text(), QStringLiteral("AB12"));
    EXPECT_EQ(edit(form, "EditINDIRIZZO")->text(), QStringLiteral("Via Doppia 3"));

    // Appending "B" makes the reference unique. The queued No answers the question asked after a
    // successful insert.
    QTest::keyClicks(edit(form, "EditRIFERIMENTO"), QStringLiteral("B"));
    prompter.queueReply(Reply::No);
    save(form);
    Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
    // Exactly one row holds AB12 in any case, the other seat's. Seat B's listing is stored once,
    // under AB12B, with its address.
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from ANNUNCI_IMMOBILI where "
                                                 "upper(RIFERIMENTO)='AB12'")),
              1);
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from ANNUNCI_IMMOBILI where "
                                                 "RIFERIMENTO='AB12B' and "
                                                 "INDIRIZZO='Via Doppia 3'")),
              1);
}

ZELK_INSTANTIATE_SEATS(ListingSeatsTest);

} // namespace
