// The editors' one save sequence on two seats of one database: what a failed or refused save
// leaves, what a save commits, what closing the window drops.
#include "desk/common/EditorSession.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TwoSeats.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using desk::common::EditorSession;
using desk::common::SaveOutcome;
using platform::db::executeStatement;
using platform::db::Transaction;

// The title every prompt of these saves must carry.
const QString kCaption = QStringLiteral("Modifica Cliente");

// Each instance runs for one seat engine, writing through seat A and checking what was committed
// through seat B's own connection.
class EditorSessionTest : public ::testing::TestWithParam<tests::SeatEngine> {
protected:
    void SetUp() override
    {
        // Seeds one existing client and keeps its key, which the failing store reuses to force an
        // error.
        Transaction t(seats.seatA());
        client = tests::SampleRecords(t).client(QStringLiteral("ROSSI MARIO"));
        t.commit();
    }
    // Seat B's view of the clients of that name.
    int seenByOtherSeat(const QString &name)
    {
        // A read-only transaction on the other seat sees only what seat A has committed.
        Transaction t(seats.seatB(), platform::db::TransactionMode::ReadOnly);
        return tests::selectInt(t, QStringLiteral("select count(*) from CLIENTI where DESCR=?"),
                                {name});
    }
    // A statement of the window outside any save (a listing's photo row, say).
    void windowWrites(const QString &name)
    {
        // This runs in the session's open transaction outside any save, so it stays uncommitted
        // until a save commits it or close drops it.
        executeStatement(session.transaction(),
                         QStringLiteral("insert into CLIENTI (ID_CLIENTE,DESCR) values "
                                        "(gen_id(GEN_CLIENTI_ID,1),?)"),
                         {name});
    }
    // A store that inserts a client of that name, then fails when `fail` is set.
    EditorSession::Store store(const QString &name, bool fail = false)
    {
        // The id returned is looked up by name and is what handOver later receives.
        return [this, name, fail](Transaction &t) {
            executeStatement(t,
                             QStringLiteral("insert into CLIENTI (ID_CLIENTE,DESCR) values "
                                            "(gen_id(GEN_CLIENTI_ID,1),?)"),
                             {name});
            // The first insert has already run when this one fails, so the save must undo that row
            // too.
            if (fail) // the key of an existing client
                executeStatement(t, QStringLiteral("insert into CLIENTI (ID_CLIENTE) values (?)"),
                                 {client});
            return tests::selectInt(
                t, QStringLiteral("select ID_CLIENTE from CLIENTI where DESCR=?"), {name});
        };
    }

    tests::TwoSeats seats{GetParam()};
    tests::ScriptedPrompter prompter;
    // The third message opens the failure prompt, as the first test checks.
    EditorSession session{seats.seatA(),
                          QStringLiteral("CLIENTI"),
                          QStringLiteral("ID_CLIENTE"),
                          {QStringLiteral("DESCR")},
                          {QStringLiteral("Il cliente è stato modificato."),
                           QStringLiteral("Il cliente non esiste più."),
                           QStringLiteral("Il cliente non è stato salvato")}};
    int client = 0;
};

TEST_P(EditorSessionTest, FailedSaveUndoesOnlyItselfAndTheNextSaveCommitsWhatIsPending)
{
    windowWrites(QStringLiteral("PENDING"));
    QList<int> handedOver;
    const auto handOver = [&handedOver](int id) { handedOver << id; };
    // A failing save returns Failed, prompts once, and hands no id over.
    EXPECT_EQ(session.save(0, kCaption, store(QStringLiteral("FAILED"), true), handOver),
              SaveOutcome::Failed);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("Il cliente non è stato salvato: nessun dato è stato memorizzato.\n\n")));
    EXPECT_TRUE(handedOver.isEmpty());
    // Inside the session the count is 1: PENDING remains and FAILED was undone.
    EXPECT_EQ(tests::selectInt(session.transaction(),
                               QStringLiteral("select count(*) from CLIENTI where DESCR in "
                                              "('PENDING','FAILED')")),
              1)
        << "the window's own statement stays pending, the save's is undone";
    EXPECT_EQ(seenByOtherSeat(QStringLiteral("PENDING")), 0);

    // The prompt count before the good save; a successful save must add none.
    const std::size_t told = prompter.prompts().size();
    EXPECT_EQ(session.save(0, kCaption, store(QStringLiteral("SAVED")), handOver),
              SaveOutcome::Saved);
    EXPECT_EQ(prompter.prompts().size(), told);
    EXPECT_EQ(handedOver, QList<int>{session.savedId()});
    EXPECT_EQ(seenByOtherSeat(QStringLiteral("SAVED")), 1);
    // The successful save also commits the window's earlier pending statement.
    EXPECT_EQ(seenByOtherSeat(QStringLiteral("PENDING")), 1);
    EXPECT_EQ(seenByOtherSeat(QStringLiteral("FAILED")), 0);

    // Closing the window drops what it did after its last save.
    windowWrites(QStringLiteral("LEFT"));
    session.close();
    EXPECT_EQ(seenByOtherSeat(QStringLiteral("LEFT")), 0);
}

TEST_P(EditorSessionTest, RefusedStoreStoresNothingAndSaysNothing)
{
    // Refused thrown after a write must undo that write and show no prompt, yet the outcome is
    // still Failed.
    const EditorSession::Store refusing = [](Transaction &t) -> int {
        executeStatement(t, QStringLiteral("update CLIENTI set DESCR='RIFIUTATO'"));
        throw EditorSession::Refused{};
    };
    EXPECT_EQ(session.save(client, kCaption, refusing, {}), SaveOutcome::Failed);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(
        tests::selectInt(session.transaction(), QStringLiteral("select count(*) from CLIENTI where "
                                                               "DESCR='RIFIUTATO'")),
        0);
}

ZELK_INSTANTIATE_SEATS(EditorSessionTest);

} // namespace
