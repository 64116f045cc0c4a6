/*
 * Tests a button that stores which search form should stay open next time. Pressing it writes its
 * search's number into AUTO_FORM of the options row, and pressing it again writes 0. Buttons for
 * different searches share that one value, so pressing one releases the others. The tests read the
 * stored value back, set it directly to check how the button loads it, and make a write fail to
 * check that nothing changes.
 */
#include "desk/searches/SearchLockButton.h"
#include "desk/searches/AutoFormOption.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using desk::searches::AutoFormOption;
using desk::searches::SearchLockButton;

class SearchLockButtonTest : public ::testing::Test {
protected:
    // Reads AUTO_FORM of the options row with ID 0 in a new read-only transaction on each call.
    QVariant stored()
    {
        platform::db::Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(t, "select AUTO_FORM from OPZIONI where ID=0");
    }

    tests::TestDatabase database;
};

TEST_F(SearchLockButtonTest, PressingWritesTheSearchAndReleasesTheOtherSearchesButtons)
{
    SearchLockButton listings(AutoFormOption::kListingSearch, database.db());
    SearchLockButton requests(AutoFormOption::kRequestSearch, database.db());
    EXPECT_EQ(listings.objectName(), "SpeedButtonLock");
    EXPECT_EQ(listings.toolTip(), "Mantieni aperta alla prossima esecuzione");

    listings.click();
    EXPECT_TRUE(listings.isChecked());
    // The listing search is stored as 1 and the request search as 2 below. A second click on a
    // pressed button stores 0.
    EXPECT_EQ(stored().toInt(), 1);
    requests.click();
    EXPECT_TRUE(requests.isChecked());
    EXPECT_FALSE(listings.isChecked()) << "released, with nothing written";
    EXPECT_EQ(stored().toInt(), 2);
    requests.click();
    EXPECT_FALSE(requests.isChecked());
    EXPECT_EQ(stored().toInt(), 0);
}

TEST_F(SearchLockButtonTest, ShowsPressedExactlyWhenTheOptionNamesItsSearch)
{
    SearchLockButton clients(AutoFormOption::kClientSearch, database.db());
    // Only 3, the client search's value, shows this button pressed. Another search's value, a null
    // and 0 all show it released.
    for (const auto &[value, pressed] : {std::pair{QVariant(3), true},
                                         {QVariant(1), false},
                                         {QVariant(), false},
                                         {QVariant(0), false}}) {
        platform::db::Transaction t(database.db());
        platform::db::executeStatement(t, "update OPZIONI set AUTO_FORM=? where ID=0", {value});
        t.commit();
        // The button is reloaded after each commit, so each case checks the value just written.
        clients.loadFromOptions();
        EXPECT_EQ(clients.isChecked(), pressed) << value.toString().toStdString();
    }
    // The last case wrote 0, so the column ends up non-null.
    EXPECT_EQ(stored().isNull(), false);
}

TEST_F(SearchLockButtonTest, AWriteThatFailsLeavesTheButtonAsItWas)
{
    // prompts() lists what reached the error box, and the failed write must add at least one
    // entry.
    tests::ScriptedPrompter prompter;
    SearchLockButton listings(AutoFormOption::kListingSearch, database.db());
    // Another transaction holds the options row: the write meets a lock conflict.
    platform::db::Transaction holder(database.db());
    platform::db::executeStatement(holder, "update OPZIONI set AUTO_FORM=3 where ID=0");
    listings.click();
    EXPECT_FALSE(listings.isChecked());
    ASSERT_FALSE(prompter.prompts().empty()) << "the error reaches the error box";
    // Rolling back the holder also drops its 3, so the stored value shows whether the click's 1
    // ever landed.
    holder.rollback();
    EXPECT_NE(stored().toInt(), 1);
}

} // namespace
