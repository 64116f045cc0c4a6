// The check an editor's save makes against another seat's change of the same row, on two seats
// of one database: two embedded attachments, and two clients of a real Firebird server.
#include "desk/common/SaveConflictGuard.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TwoSeats.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using desk::common::SaveConflictGuard;
using Decision = SaveConflictGuard::Decision;
using platform::db::DbError;
using platform::db::executeStatement;
using platform::db::Transaction;

const QString kChanged = QStringLiteral("Il cliente è stato modificato da un'altra postazione.");

class SaveConflictGuardTest : public ::testing::TestWithParam<tests::SeatEngine> {
protected:
    void SetUp() override
    {
        Transaction t(seats.seatA());
        client = tests::SampleRecords(t).client(QStringLiteral("ROSSI MARIO"));
        t.commit();
    }

    SaveConflictGuard guard()
    {
        return SaveConflictGuard(
            QStringLiteral("CLIENTI"), QStringLiteral("ID_CLIENTE"),
            {QStringLiteral("DESCR"), QStringLiteral("TELEFONO1"), QStringLiteral("NOTE")},
            kChanged);
    }
    // Seat B's save of the row, committed.
    void otherSeatWrites(const QString &sql)
    {
        Transaction t(seats.seatB());
        executeStatement(t, sql, {client});
        t.commit();
    }
    // Whether seat B can write the row now (a lock conflict says it cannot); rolled back.
    bool otherSeatCanWrite()
    {
        Transaction t(seats.seatB());
        try {
            executeStatement(t, QStringLiteral("update CLIENTI set FAX='1' where ID_CLIENTE=?"),
                             {client});
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.what();
            return false;
        }
        t.rollback();
        return true;
    }

    tests::TwoSeats seats{GetParam()};
    tests::ScriptedPrompter prompter;
    int client = 0;
};

TEST_P(SaveConflictGuardTest, UnchangedRowSavesAndStaysLockedUntilTheCommit)
{
    SaveConflictGuard g = guard();
    Transaction editor(seats.seatA());
    g.remember(editor, client);
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Save);
    EXPECT_TRUE(prompter.prompts().empty());
    // Between the check and the commit no other seat can slip a change in.
    EXPECT_FALSE(otherSeatCanWrite());
    executeStatement(editor,
                     QStringLiteral("update CLIENTI set DESCR='ROSSI M.' where "
                                    "ID_CLIENTE=?"),
                     {client});
    const SaveConflictGuard::Row written = g.read(editor, client);
    editor.commitRetaining();
    g.remember(written);
    EXPECT_TRUE(otherSeatCanWrite());
    // The editor's own save is no conflict for its next one.
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Save);
    EXPECT_TRUE(prompter.prompts().empty());
    editor.commit();
}

// Regression: the second of two seats that had loaded the same client erased the first one's
// change without a word.
TEST_P(SaveConflictGuardTest, ChangeOfAnotherSeatAsksAndEachAnswerDoesWhatItSays)
{
    const struct {
        int button;
        Decision decision;
    } answers[] = {{1, Decision::Reload}, {2, Decision::Save}, {3, Decision::Cancel}};
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.button);
        SaveConflictGuard g = guard();
        Transaction editor(seats.seatA());
        g.remember(editor, client);
        otherSeatWrites(QStringLiteral("update CLIENTI set TELEFONO1=TELEFONO1||'9' where "
                                       "ID_CLIENTE=?"));
        prompter.queueButton(answer.button);
        EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")),
                  answer.decision);
        EXPECT_EQ(prompter.last().title, QStringLiteral("Modifica Cliente"));
        EXPECT_TRUE(prompter.last().text.startsWith(kChanged));
        EXPECT_EQ(prompter.last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
        // Only the save that goes on keeps the row locked.
        EXPECT_EQ(otherSeatCanWrite(), answer.decision != Decision::Save);
        editor.rollback();
    }
}

TEST_P(SaveConflictGuardTest, OnlyTheGuardedColumnsCountAndSameValuesAreNoChange)
{
    SaveConflictGuard g = guard();
    Transaction editor(seats.seatA());
    g.remember(editor, client);
    // A column the editor does not write, and a rewrite of the same values.
    otherSeatWrites(QStringLiteral("update CLIENTI set ID_STORICO=77 where ID_CLIENTE=?"));
    otherSeatWrites(QStringLiteral("update CLIENTI set DESCR=DESCR, NOTE=NOTE where "
                                   "ID_CLIENTE=?"));
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Save);
    EXPECT_TRUE(prompter.prompts().empty());
    editor.rollback();

    // A memo counts like any other column.
    g.remember(editor, client);
    otherSeatWrites(QStringLiteral("update CLIENTI set NOTE='richiamare' where ID_CLIENTE=?"));
    prompter.queueButton(3);
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Cancel);
    editor.rollback();
}

TEST_P(SaveConflictGuardTest, GoneRowOrNothingRememberedLetsTheSaveTellOnItsOwn)
{
    SaveConflictGuard g = guard();
    Transaction editor(seats.seatA());
    EXPECT_FALSE(g.remembers());
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Inserimento Clienti")), Decision::Save);
    g.remember(editor, client);
    otherSeatWrites(QStringLiteral("delete from CLIENTI where ID_CLIENTE=?"));
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Save);
    EXPECT_EQ(executeStatement(editor,
                               QStringLiteral("update CLIENTI set DESCR='X' where "
                                              "ID_CLIENTE=?"),
                               {client}),
              0);
    EXPECT_TRUE(prompter.prompts().empty());
    editor.rollback();
}

// A prompter that lets seat B save once more while the question is open.
class ChangingPrompter : public tests::ScriptedPrompter {
public:
    std::function<void()> whileAsking;
    int showMessageBox(const QString &caption, const QString &message, const QString &buttons,
                       int icon) override
    {
        if (whileAsking) {
            whileAsking();
            whileAsking = nullptr;
        }
        return ScriptedPrompter::showMessageBox(caption, message, buttons, icon);
    }
};

TEST_P(SaveConflictGuardTest, OverwriteIsAskedAgainWhenTheRowChangesWhileTheQuestionIsOpen)
{
    ChangingPrompter changing; // answers in place of the fixture's prompter
    SaveConflictGuard g = guard();
    Transaction editor(seats.seatA());
    g.remember(editor, client);
    otherSeatWrites(QStringLiteral("update CLIENTI set DESCR='PRIMA' where ID_CLIENTE=?"));
    changing.whileAsking = [&] {
        // The question does not hold the row: the other seat is not kept waiting.
        otherSeatWrites(QStringLiteral("update CLIENTI set DESCR='SECONDA' where ID_CLIENTE=?"));
    };
    changing.queueButton(2); // overwrite what the question told of
    changing.queueButton(2); // and, told again, the newer change too
    EXPECT_EQ(g.confirmSave(editor, client, QStringLiteral("Modifica Cliente")), Decision::Save);
    EXPECT_EQ(changing.prompts().size(), 2u);
    EXPECT_FALSE(otherSeatCanWrite());
    editor.rollback();
}

ZELK_INSTANTIATE_SEATS(SaveConflictGuardTest);

} // namespace
