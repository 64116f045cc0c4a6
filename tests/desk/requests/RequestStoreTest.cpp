/*
 * Exercises the store that writes a request with its towns, listing types and property types,
 * reads it back, and looks up localities, sources and property types, all against a real test
 * database. Each save runs inside a caller's Transaction. The tests commit it, even after a failed
 * save, to show that a failure leaves the old rows as they were. They also show that an update of
 * a deleted or locked request is refused and that lists come back in the order given. SetUp adds
 * the one client that every sample request names.
 */
#include "desk/requests/RequestStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using desk::requests::RequestGoneError;
using desk::requests::RequestRecord;
using desk::requests::RequestStore;
using desk::requests::RequestTown;
using platform::db::Transaction;
using tests::SampleRecords;

constexpr int kVerona = 23091; // a third town of the reference data

class RequestStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Transaction t(database.db());
        // Every request refers to this client, so it must exist before any save.
        client = SampleRecords(t).client("ROSSI MARIO");
        t.commit();
    }

    // Takes the name from the reference data, so a record's towns carry the same names the store
    // loads back.
    QString townName(int townId)
    {
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        return platform::db::selectValue(t, "select NOME from COMUNI where ID_COMUNE=?", {townId})
            .toString();
    }

    // A fractional price, a locality padded with spaces and lists in no sorted order let the tests
    // see the exact value, the trim and the kept order. Unset bounds such as roomsMax stay at 0.
    RequestRecord sample()
    {
        RequestRecord r;
        r.clientId = client;
        r.priceMin = 120000.5;
        r.priceMax = 250000;
        r.areaMin = 60;
        r.areaMax = 110;
        r.roomsMin = 2;
        r.bedroomsMax = 3;
        r.garage = "posto auto";
        r.condition = "buono";
        r.terrace = true;
        r.lift = true;
        r.locality = "  CENTRO ";
        r.source = "Passaparola";
        r.note = "Vista mare, non al piano terra.";
        r.listingTypeIds = {2, 3};
        // Property types are out of numeric order to show that the store keeps the given order,
        // not id order.
        r.propertyTypeIds = {9, 1, 4};
        r.towns = {{townName(SampleRecords::kOtherTown), SampleRecords::kOtherTown},
                   {townName(SampleRecords::kTown), SampleRecords::kTown}};
        return r;
    }

    // The lists as stored, in the order of their keys (the order of insertion).
    QList<int> stored(const char *sql, int requestId)
    {
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, QString::fromLatin1(sql));
        q.bindInt(0, requestId);
        q.execute();
        QList<int> ids;
        while (q.next())
            ids.append(q.asInt(0));
        return ids;
    }
    QList<int> storedTowns(int id)
    {
        return stored("select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=? order by ID",
                      id);
    }
    QList<int> storedPropertyTypes(int id)
    {
        return stored("select ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI where ID_RICHIESTA=? "
                      "order by ID",
                      id);
    }
    // Listing types are read by their own id, so the expected lists below are ascending.
    QList<int> storedListingTypes(int id)
    {
        return stored("select ID_TIP_ANNUNCIO from RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=? "
                      "order by ID_TIP_ANNUNCIO",
                      id);
    }

    // Commits a transaction of its own. Id 0 inserts a new request; the returned id is the one to
    // use afterwards, and an update returns the id it was given.
    int save(int id, const RequestRecord &r)
    {
        Transaction t(database.db());
        const int saved = RequestStore(t).save(id, r);
        t.commit();
        return saved;
    }

    tests::TestDatabase database;
    int client = 0;
};

TEST_F(RequestStoreTest, SaveReloadsItsValuesAndListsInInsertionOrder)
{
    const RequestRecord r = sample();
    const int id = save(0, r);
    {
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        // gen_id with a step of 0 reads the generator's current value, so the new request took its
        // id from GEN_RICHIESTE_ID.
        EXPECT_EQ(platform::db::selectValue(t, "select gen_id(GEN_RICHIESTE_ID, 0) from "
                                               "rdb$database")
                      .toInt(),
                  id);
        // The flags are stored as one-letter texts. No balcony, a terrace, a lift and no open
        // space give "NSSN".
        EXPECT_EQ(platform::db::selectValue(t,
                                            "select BALCONE || TERRAZZO || ASCENSORE || "
                                            "SPAZIO_APERTO from RICHIESTE where ID_RICHIESTA=?",
                                            {id})
                      .toString(),
                  "NSSN");
    }
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    const std::optional<RequestRecord> loaded = RequestStore(t).load(id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->clientId, client);
    EXPECT_DOUBLE_EQ(loaded->priceMin, 120000.5);
    EXPECT_DOUBLE_EQ(loaded->priceMax, 250000);
    EXPECT_EQ(loaded->areaMin, 60);
    EXPECT_EQ(loaded->areaMax, 110);
    EXPECT_EQ(loaded->roomsMin, 2);
    // A bound never set comes back as 0.
    EXPECT_EQ(loaded->roomsMax, 0);
    EXPECT_EQ(loaded->bedroomsMax, 3);
    EXPECT_EQ(loaded->garage, "posto auto");
    EXPECT_EQ(loaded->condition, "buono");
    EXPECT_TRUE(loaded->terrace && loaded->lift);
    EXPECT_FALSE(loaded->balcony || loaded->cellar || loaded->garden || loaded->openSpace ||
                 loaded->airConditioning);
    EXPECT_EQ(loaded->locality, "CENTRO") << "stored trimmed";
    EXPECT_EQ(loaded->source, "Passaparola");
    EXPECT_EQ(loaded->note, r.note);
    EXPECT_EQ(loaded->listingTypeIds, QList<int>({2, 3}));
    EXPECT_EQ(loaded->propertyTypeIds, QList<int>({9, 1, 4}));
    EXPECT_EQ(loaded->towns, r.towns) << "AGLIÈ before ABANO TERME, as inserted";
}

TEST_F(RequestStoreTest, UpdateWithOtherTownsLeavesExactlyTheNewSet)
{
    const int id = save(0, sample());
    RequestRecord changed = sample();
    changed.towns = {{townName(kVerona), kVerona},
                     {townName(SampleRecords::kTown), SampleRecords::kTown}};
    changed.listingTypeIds = {1};
    changed.propertyTypeIds = {4};
    // A price max of 0 must be stored as 0, not kept from the first save.
    changed.priceMax = 0;
    EXPECT_EQ(save(id, changed), id);
    // Towns are replaced, not merged: the first save's other town is gone, and Verona comes first,
    // as given.
    EXPECT_EQ(storedTowns(id), QList<int>({kVerona, SampleRecords::kTown}));
    EXPECT_EQ(storedListingTypes(id), QList<int>({1}));
    EXPECT_EQ(storedPropertyTypes(id), QList<int>({4}));
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(RequestStore(t).load(id)->priceMax, 0);
    // The update did not add a second request.
    EXPECT_EQ(platform::db::selectValue(t, "select count(*) from RICHIESTE").toInt(), 1);
}

// A save that fails while the lists are rewritten must not leave the request without its
// old lists, nor half of the new ones for the next commit of the transaction to store.
TEST_F(RequestStoreTest, FailureDuringTheListRewriteKeepsTheOldRows)
{
    const int id = save(0, sample());
    RequestRecord broken = sample();
    broken.priceMin = 1;
    broken.propertyTypeIds = {2};
    // The unknown town id 999999 makes the save fail after it has started rewriting the price and
    // the lists.
    broken.towns = {{"ALTROVE", SampleRecords::kTown}, {"NESSUN LUOGO", 999999}};
    Transaction t(database.db());
    EXPECT_THROW(RequestStore(t).save(id, broken), platform::db::DbError);
    t.commit(); // what the next successful save of the window would do
    EXPECT_EQ(storedTowns(id), QList<int>({SampleRecords::kOtherTown, SampleRecords::kTown}));
    EXPECT_EQ(storedPropertyTypes(id), QList<int>({9, 1, 4}));
    EXPECT_EQ(storedListingTypes(id), QList<int>({2, 3}));
    Transaction read(database.db(), platform::db::TransactionMode::ReadOnly);
    // The price change made in the same failed save is undone too.
    EXPECT_DOUBLE_EQ(RequestStore(read).load(id)->priceMin, 120000.5);
}

// A new request whose lists fail leaves no row behind either (and no orphan child rows).
TEST_F(RequestStoreTest, FailedInsertLeavesNothing)
{
    RequestRecord broken = sample();
    // Appending an unknown town makes the insert fail. Even with the transaction committed
    // afterwards, none of the four tables keeps a row.
    broken.towns.append({"NESSUN LUOGO", 999999});
    Transaction t(database.db());
    EXPECT_THROW(RequestStore(t).save(0, broken), platform::db::DbError);
    t.commit();
    Transaction read(database.db(), platform::db::TransactionMode::ReadOnly);
    for (const char *table :
         {"RICHIESTE", "RICHIESTE_COMUNI", "RICHIESTE_TIP_ANNUNCI", "RICHIESTE_TIP_IMMOBILI"}) {
        EXPECT_EQ(platform::db::selectValue(
                      read, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                      .toInt(),
                  0)
            << table;
    }
}

// A request deleted on another seat is not silently recreated by an update.
TEST_F(RequestStoreTest, UpdateOfADeletedRequestSaysItIsGone)
{
    const int id = save(0, sample());
    {
        Transaction other(database.db());
        platform::db::executeStatement(other, "delete from RICHIESTE where ID_RICHIESTA=?", {id});
        other.commit();
    }
    Transaction t(database.db());
    // The update finds no row and throws RequestGoneError instead of inserting the request again.
    // The commit that follows shows that no list rows were written for the gone id.
    EXPECT_THROW(RequestStore(t).save(id, sample()), RequestGoneError);
    t.commit();
    EXPECT_TRUE(storedTowns(id).isEmpty());
    EXPECT_TRUE(storedListingTypes(id).isEmpty());
}

// A request another seat is saving right now is neither waited for nor written over: the
// save fails with the lock conflict and stores nothing. (Whether another seat changed it since
// it was loaded is the editor's check.)
TEST_F(RequestStoreTest, ARequestAnotherSeatIsSavingIsNotWrittenOver)
{
    const int id = save(0, sample());
    RequestRecord mine = sample();
    mine.priceMax = 1;

    // This uncommitted update holds the row while the store saves in a second transaction. The
    // store must fail at once with a lock conflict; waiting would hang, since the pending
    // transaction commits only afterwards on this same thread.
    Transaction pending(database.db());
    platform::db::executeStatement(
        pending, "update RICHIESTE set PREZZO_MAX=300000 where ID_RICHIESTA=?", {id});
    {
        Transaction t(database.db());
        try {
            RequestStore(t).save(id, mine);
            ADD_FAILURE() << "saved over a change being saved";
        } catch (const platform::db::DbError &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        }
    }
    pending.commit();

    Transaction read(database.db(), platform::db::TransactionMode::ReadOnly);
    // Once committed, the other change stands and the towns are untouched.
    EXPECT_DOUBLE_EQ(RequestStore(read).load(id)->priceMax, 300000);
    EXPECT_EQ(storedTowns(id), QList<int>({SampleRecords::kOtherTown, SampleRecords::kTown}));
}

TEST_F(RequestStoreTest, ListingTypesOutsideTheThreeAreIgnoredAndDroppedAtTheNextSave)
{
    const int id = save(0, sample());
    {
        Transaction t(database.db());
        // A listing type row with a null type, which load must leave out.
        platform::db::executeStatement(
            t, "insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, ID_TIP_ANNUNCIO) values (?, null)",
            {id});
        t.commit();
    }
    Transaction t(database.db());
    RequestStore store(t);
    const std::optional<RequestRecord> loaded = store.load(id);
    EXPECT_EQ(loaded->listingTypeIds, QList<int>({2, 3}));
    // Saving the loaded record rewrites the list from the loaded values, which drops the null row.
    store.save(id, *loaded);
    t.commit();
    EXPECT_EQ(storedListingTypes(id), QList<int>({2, 3}));
}

TEST_F(RequestStoreTest, LocalitiesOfTheListedTownsAndSourcesInUse)
{
    {
        Transaction t(database.db());
        SampleRecords records(t);
        // Two listings share a locality so the test can show it is listed only once.
        records.listing(client, SampleRecords::kTown, "MONTEORTONE");
        records.listing(client, SampleRecords::kTown, "MONTEORTONE");
        records.listing(client, SampleRecords::kOtherTown, "BONA");
        records.listing(client, kVerona, "BORGO TRENTO");
        t.commit();
    }
    save(0, sample());
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    RequestStore store(t);
    // No towns gives an empty list, without even the single-space entry.
    EXPECT_TRUE(store.localities({}).isEmpty());
    EXPECT_EQ(store.localities({SampleRecords::kTown, SampleRecords::kOtherTown}),
              QStringList({" ", "BONA", "MONTEORTONE"}));
    EXPECT_EQ(store.localities({kVerona}), QStringList({" ", "BORGO TRENTO"}));
    // Sources in use come from saved requests, here the sample's "Passaparola", again after a
    // single-space entry.
    EXPECT_EQ(store.sources(), QStringList({" ", "Passaparola"}));
}

// More towns than one IN list takes (a whole province's zones) still give their localities.
TEST_F(RequestStoreTest, LocalitiesOfAnyNumberOfTowns)
{
    QList<int> towns;
    {
        Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
        // The last 1600 town ids of the reference data, plus Verona, make the long list.
        platform::db::Query q(t, "select first 1600 ID_COMUNE from COMUNI order by ID_COMUNE "
                                 "desc");
        q.execute();
        while (q.next())
            towns.append(q.asInt(0));
    }
    // Verona comes last, after 1600 other ids.
    towns.append(kVerona);
    {
        Transaction t(database.db());
        SampleRecords(t).listing(client, kVerona, "BORGO TRENTO");
        t.commit();
    }
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    EXPECT_TRUE(RequestStore(t).localities(towns).contains("BORGO TRENTO"));
}

TEST_F(RequestStoreTest, PropertyTypeRowsComeByGroupThenType)
{
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    const auto rows = RequestStore(t).propertyTypes();
    // The reference data holds 27 property types. Ordering by group, then by type, puts
    // APPARTAMENTI first and TERRENI last.
    ASSERT_EQ(rows.size(), 27);
    EXPECT_EQ(rows.first().groupText, "APPARTAMENTI");
    EXPECT_EQ(rows.first().typeText, "Appartamento");
    EXPECT_EQ(rows.last().groupText, "TERRENI");
}

} // namespace
