/*
 * Runs OptionsStore against a real test database, with the fixture's second attachment acting as
 * another seat that changes or deletes the options row, or draws references, while the store's
 * transaction is open. Each test opens a transaction on database.db() and loads the row. It then
 * lets the other seat act, calls save with the loaded and edited rows (or the reference methods),
 * and ends with a commit or a rollback. Finally it checks what was committed by reading through
 * the other seat.
 */
#include "tests/desk/options/OptionsFixture.h"

#include "desk/options/OptionsStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace desk::options;
using platform::db::Transaction;

namespace {

class OptionsStoreTest : public tests::OptionsFixture {};

TEST_F(OptionsStoreTest, LoadsTheOptionsRow)
{
    Transaction t(database.db());
    OptionsStore store(t);
    const std::optional<OptionsRow> row = store.load();
    ASSERT_TRUE(row.has_value());
    // The shipped row has SMTP_PORT 25 and GEN_RIFERIMENTO "N". The test rolls back because
    // nothing is written.
    EXPECT_EQ(row->value(QStringLiteral("SMTP_PORT")).toInt(), 25);
    EXPECT_EQ(row->value(QStringLiteral("GEN_RIFERIMENTO")).toString(), QStringLiteral("N"));
    t.rollback();
}

TEST_F(OptionsStoreTest, EmptyTableGetsRowZeroOnSave)
{
    // The other seat commits the delete before the store's transaction starts, so load finds no
    // row.
    runElsewhere(QStringLiteral("delete from OPZIONI"));
    Transaction t(database.db());
    OptionsStore store(t);
    ASSERT_FALSE(store.load().has_value());
    OptionsRow edited;
    edited.setValue(QStringLiteral("AUTO_FORM"), 0);
    edited.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("NUOVA"));
    // Passing nullopt as the loaded row creates row ID 0. AGG_DB, which edited never sets, is
    // committed as 0.
    EXPECT_EQ(store.save(std::nullopt, edited), OptionsStore::SaveOutcome::Saved);
    t.commit();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QStringLiteral("NUOVA"));
    EXPECT_EQ(committedOption(QStringLiteral("AGG_DB")).toInt(), 0);
    EXPECT_EQ(committedOption(QStringLiteral("AUTO_FORM")).toInt(), 0);
}

// Another seat's lock button writes AUTO_FORM while the options are open: saving the agency's
// name must not put the old AUTO_FORM back.
TEST_F(OptionsStoreTest, SaveWritesOnlyTheChangedColumns)
{
    Transaction t(database.db());
    OptionsStore store(t);
    const OptionsRow loaded = *store.load();
    // AUTO_FORM is committed as 3 after the load, so the loaded row still holds the shipped value.
    // Since edited changes only AZ_RAGSOC, save must leave AUTO_FORM at 3.
    setOptionElsewhere(QStringLiteral("AUTO_FORM"), 3);
    OptionsRow edited = loaded;
    edited.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA"));
    EXPECT_EQ(store.save(loaded, edited), OptionsStore::SaveOutcome::Saved);
    t.commit();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QStringLiteral("AGENZIA"));
    EXPECT_EQ(committedOption(QStringLiteral("AUTO_FORM")).toInt(), 3);
}

TEST_F(OptionsStoreTest, AColumnChangedElsewhereIsNotOverwritten)
{
    Transaction t(database.db());
    OptionsStore store(t);
    const OptionsRow loaded = *store.load();
    setOptionElsewhere(QStringLiteral("AZ_EMAIL"), QStringLiteral("altra@seat.it"));
    OptionsRow edited = loaded;
    edited.setValue(QStringLiteral("AZ_EMAIL"), QStringLiteral("mia@seat.it"));
    edited.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("MIA"));
    QStringList conflicts;
    // Both seats changed AZ_EMAIL, so save names it in conflicts and writes none of the edits, not
    // even AZ_RAGSOC, which had no conflict.
    EXPECT_EQ(store.save(loaded, edited, &conflicts), OptionsStore::SaveOutcome::ChangedElsewhere);
    EXPECT_EQ(conflicts, QStringList({"AZ_EMAIL"}));
    t.commit();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_EMAIL")).toString(),
              QStringLiteral("altra@seat.it"));
    // AZ_RAGSOC did not get "MIA".
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QString());
}

TEST_F(OptionsStoreTest, RowDeletedElsewhereStoresNothing)
{
    Transaction t(database.db());
    OptionsStore store(t);
    const OptionsRow loaded = *store.load();
    runElsewhere(QStringLiteral("delete from OPZIONI"));
    OptionsRow edited = loaded;
    edited.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("MIA"));
    // The row vanished after the load, so save reports Deleted and does not recreate it. Reading
    // ID afterwards gives an invalid QVariant because no row exists.
    EXPECT_EQ(store.save(loaded, edited), OptionsStore::SaveOutcome::Deleted);
    t.commit();
    EXPECT_FALSE(committedOption(QStringLiteral("ID")).isValid());
}

TEST_F(OptionsStoreTest, ARowHeldByAnotherSeatIsALockConflict)
{
    // This transaction updates row 0 and stays open, so it holds the row while the store tries to
    // write it.
    Transaction other(otherSeat());
    platform::db::executeStatement(other,
                                   QStringLiteral("update OPZIONI set AZ_CAP = '1' where ID = 0"));
    Transaction t(database.db());
    OptionsStore store(t);
    const OptionsRow loaded = *store.load();
    OptionsRow edited = loaded;
    edited.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("MIA"));
    try {
        store.save(loaded, edited);
        // Reaching this line means save returned instead of throwing.
        FAIL() << "the row is held by the other seat";
    } catch (const platform::db::DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
    }
    // Both transactions roll back, so neither change is kept.
    other.rollback();
    t.rollback();
}

TEST_F(OptionsStoreTest, NextReferenceSetToAHigherValue)
{
    // Five committed draws on the fresh generator make the next reference 6.
    drawReferencesElsewhere(5);
    Transaction t(database.db());
    OptionsStore store(t);
    EXPECT_EQ(store.nextReference(), 6);
    // After the commit, both the committed view and the next draw with step 1 give 120.
    EXPECT_EQ(store.setNextReference(120), OptionsStore::ReferenceOutcome::Set);
    t.commit();
    EXPECT_EQ(committedNextReference(), 120);
    // The next listing drawing a reference gets 120.
    Transaction draw(database.db());
    EXPECT_EQ(platform::db::generatorValue(draw, QStringLiteral("GEN_RIFERIMENTO"), 1), 120);
    draw.commit();
}

// Other seats would get references again if the generator went back.
TEST_F(OptionsStoreTest, NextReferenceNeverGoesBack)
{
    drawReferencesElsewhere(10);
    Transaction t(database.db());
    OptionsStore store(t);
    qint64 current = 0;
    // After 10 draws the next reference is 11. Asking for 5 gives BelowCurrent and reports 11
    // through current; asking for exactly 11 gives Unchanged, and the generator stays where it
    // was.
    EXPECT_EQ(store.setNextReference(5, &current), OptionsStore::ReferenceOutcome::BelowCurrent);
    EXPECT_EQ(current, 11);
    EXPECT_EQ(store.setNextReference(11), OptionsStore::ReferenceOutcome::Unchanged);
    t.commit();
    EXPECT_EQ(committedNextReference(), 11);
}

} // namespace
