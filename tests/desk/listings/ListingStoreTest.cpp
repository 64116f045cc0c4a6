/*
 * Exercises ListingStore against a test database. The tests cover full-row save and load, the
 * category derived on save, reference lookups and generation, gallery copying, failures that must
 * leave nothing half stored, and the lists the editor fills its controls from. The fixture opens
 * one transaction on a fresh database and never commits it; SampleRecords and the store both work
 * inside it. fullListing builds a row where every written column holds a distinct value, so a
 * column lost or swapped between save and load shows up.
 */
#include "desk/listings/ListingStore.h"
#include "desk/listings/ListingColumns.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using desk::listings::ListingColumnKind;
using desk::listings::ListingColumns;
using desk::listings::ListingStore;
using desk::listings::ListingValues;
using platform::db::Transaction;
using tests::SampleRecords;

// A value for every column the editor writes, none of them a default.
ListingValues fullListing(int clientId)
{
    ListingValues v;
    // The column's position in ListingColumns::all(), counted from 1, keeps every value distinct.
    int n = 0;
    for (const auto &column : ListingColumns::all()) {
        ++n;
        // Values by kind: integers 100+n, doubles n+0.5, currencies 1000.25 times n, texts one
        // letter cycling from 'B', memos two lines joined by CRLF with an accented letter.
        // NR_LOCALI is the eleventh column and gets 11.5, which the round-trip test checks.
        switch (column.kind) {
        case ListingColumnKind::Integer:
            v.insert(column.name, 100 + n);
            break;
        case ListingColumnKind::Double:
            v.insert(column.name, n + 0.5);
            break;
        case ListingColumnKind::Currency:
            v.insert(column.name, 1000.25 * n);
            break;
        case ListingColumnKind::Text:
            v.insert(column.name, QString(QLatin1Char(char('A' + n % 26))));
            break;
        case ListingColumnKind::Memo:
            v.insert(column.name, QStringLiteral("Riga uno\r\nriga due è %1").arg(n));
            break;
        // Timestamps are left out; the loaded insertion date shows the store fills them itself.
        case ListingColumnKind::Timestamp:
            break;
        }
    }
    // Foreign keys and the reference need real values, so the generated ones are replaced.
    v.insert("ID_CLIENTE", clientId);
    v.insert("ID_COMUNE", SampleRecords::kTown);
    v.insert("ID_TIPOLOGIA_IMMOBILE", 16);
    v.insert("ID_TIPOLOGIA_ANNUNCIO", 1);
    v.insert("RIFERIMENTO", "AB12");
    // The longer text columns get longer texts, accented letters included.
    for (const char *column : {"NOTE_PREZZO", "NOTE_LOCALI", "LOCALITA", "INDIRIZZO", "BOX_AUTO",
                               "GIARDINO", "PIANO", "CONDIZIONI", "CUCINA", "RISCALDAMENTO",
                               "DISPONIBILITA", "LUOGO_X_APPUNTAMENTO", "NUM_CIVICO"})
        v.insert(column, QStringLiteral("%1 più").arg(QString::fromLatin1(column).left(6)));
    // The postal code gets a five-digit text instead of a single letter.
    v.insert("CAP_ANNUNCIO", "35031");
    return v;
}

class ListingStoreTest : public ::testing::Test {
protected:
    // Declaration order matters: the transaction opens on the database, then SampleRecords and the
    // store both use it.
    tests::TestDatabase database;
    Transaction t{database.db()};
    SampleRecords records{t};
    ListingStore store{t};
};

// Every column saved comes back as it was saved, and a second save of the loaded values
// changes no column but the time of the save.
TEST_F(ListingStoreTest, FullRowRoundTripsEveryColumn)
{
    const int client = records.client("ROSSI MARIO");
    const ListingValues saved = fullListing(client);
    const int id = store.save(0, saved);
    const auto loaded = store.load(id);
    ASSERT_TRUE(loaded);
    for (const auto &column : ListingColumns::all()) {
        // The key, the computed category and the timestamps cannot equal what was passed in, so
        // they are checked apart below.
        if (column.kind == ListingColumnKind::Timestamp || column.name == "ID_ANNUNCIO_IMMOBILE" ||
            column.name == "CATEGORIA_ANNUNCIO")
            continue;
        EXPECT_EQ(loaded->values.value(column.name), saved.value(column.name))
            << column.name.toStdString();
    }
    EXPECT_EQ(loaded->values.value("ID_ANNUNCIO_IMMOBILE").toInt(), id);
    // The store computes the category from listing type 1 and property type 16.
    EXPECT_EQ(loaded->values.value("CATEGORIA_ANNUNCIO").toString(), "commerciale");
    EXPECT_EQ(loaded->values.value("NR_LOCALI").toDouble(), 11.5);
    EXPECT_EQ(loaded->townName, "ABANO TERME");
    // groupId is not among the saved values; the load reports it for property type 16.
    EXPECT_EQ(loaded->groupId, 3);
    EXPECT_TRUE(loaded->values.value("DATA_INSERIMENTO").toDateTime().isValid());

    // Saving with an existing id updates that row and returns the same id.
    EXPECT_EQ(store.save(id, loaded->values), id);
    const auto again = store.load(id);
    for (const auto &column : ListingColumns::all()) {
        if (column.name != "DATA_AGGIORNAMENTO") {
            EXPECT_EQ(again->values.value(column.name), loaded->values.value(column.name))
                << column.name.toStdString();
        }
    }
    // The save marks its client as an owner.
    EXPECT_EQ(tests::selectInt(t,
                               "select count(*) from CLIENTI where ID_CLIENTE=? and "
                               "PROPRIETARIO='S'",
                               {client}),
              1);
}

TEST_F(ListingStoreTest, CategoryFollowsListingTypeAndPropertyType)
{
    const int client = records.client("ROSSI MARIO");
    const struct {
        int listingType;
        int propertyType;
        const char *category;
    } cases[] = {{3, 16, "vacanze"}, {1, 16, "commerciale"}, {2, 1, "residenziale"}};
    int n = 0;
    for (const auto &c : cases) {
        ListingValues v = fullListing(client);
        // Each row gets its own reference, C1 to C3.
        v.insert("RIFERIMENTO", QStringLiteral("C%1").arg(++n));
        v.insert("ID_TIPOLOGIA_ANNUNCIO", c.listingType);
        v.insert("ID_TIPOLOGIA_IMMOBILE", c.propertyType);
        const int id = store.save(0, v);
        EXPECT_EQ(store.load(id)->values.value("CATEGORIA_ANNUNCIO").toString(), c.category);
    }
}

TEST_F(ListingStoreTest, ReferenceTakenIgnoresCaseAndTheListingItself)
{
    const int client = records.client("ROSSI MARIO");
    ListingValues v = fullListing(client);
    v.insert("RIFERIMENTO", "ab12");
    const int id = store.save(0, v);
    // The stored "ab12" is found in either case, and a listing id of 0 excludes no row.
    EXPECT_TRUE(store.referenceTaken("AB12", 0));
    EXPECT_TRUE(store.referenceTaken("ab12", 0));
    // Passing the listing's own id excludes it, so a listing never clashes with itself.
    EXPECT_FALSE(store.referenceTaken("AB12", id));
    EXPECT_FALSE(store.referenceTaken("AB13", 0));
}

TEST_F(ListingStoreTest, AutomaticReferencesFromTheGenerator)
{
    // Off until the option row's GEN_RIFERIMENTO is 'S'.
    EXPECT_FALSE(store.automaticReferences());
    platform::db::executeStatement(t, "update OPZIONI set GEN_RIFERIMENTO='S' where ID=0");
    EXPECT_TRUE(store.automaticReferences());
    platform::db::executeStatement(t, "set generator GEN_RIFERIMENTO to 6");
    // With the generator at 6 the next reference is "007", so the value is incremented before use
    // and padded to three digits. Each call draws a new value.
    EXPECT_EQ(store.nextReference(), "007");
    EXPECT_EQ(store.nextReference(), "008");
}

// The candidates were looked up case-sensitively, so a12_1 let A12_1 through to a save that
// then refused it; they are now looked up as the save's check does.
TEST_F(ListingStoreTest, DuplicateReferenceIgnoresCase)
{
    const int client = records.client("ROSSI MARIO");
    ListingValues v = fullListing(client);
    v.insert("RIFERIMENTO", "A12");
    const int source = store.save(0, v);
    // No other reference exists yet, so the first suffix is free.
    EXPECT_EQ(store.duplicateReference(source), "A12_1");
    v.insert("RIFERIMENTO", "a12_1");
    store.save(0, v);
    // The stored "a12_1" blocks A12_1 despite its case, so the next candidate is used.
    EXPECT_EQ(store.duplicateReference(source), "A12_2");
}

TEST_F(ListingStoreTest, GalleryRowsCopiedWithTheNewId)
{
    const int client = records.client("ROSSI MARIO");
    const int source = records.listing(client);
    records.photo(source);
    records.photo(source);
    records.video(source);
    const int target = records.listing(client);
    // Returns 2 here, with two photos and one video on the source, while the counts below show all
    // three rows copied.
    EXPECT_EQ(store.copyGallery(source, target), 2);
    EXPECT_EQ(tests::selectInt(t,
                               "select count(*) from PHOTOGALLERY where "
                               "ID_ANNUNCIO_IMMOBILE=?",
                               {target}),
              2);
    EXPECT_EQ(tests::selectInt(t,
                               "select count(*) from VIDEOGALLERY where "
                               "ID_ANNUNCIO_IMMOBILE=?",
                               {target}),
              1);
    // The source keeps its rows: the gallery is copied, not moved.
    EXPECT_EQ(tests::selectInt(t,
                               "select count(*) from PHOTOGALLERY where "
                               "ID_ANNUNCIO_IMMOBILE=?",
                               {source}),
              2);
    EXPECT_TRUE(store.hasPhotos(target));
    // Copying also sets FOTOSN to "S" on the target.
    EXPECT_EQ(platform::db::selectValue(t,
                                        "select FOTOSN from ANNUNCI_IMMOBILI where "
                                        "ID_ANNUNCIO_IMMOBILE=?",
                                        {target})
                  .toString(),
              "S");
}

// A save that fails part way stores nothing: a retry cannot find half a listing.
TEST_F(ListingStoreTest, FailedSaveStoresNothing)
{
    const int client = records.client("ROSSI MARIO");
    ListingValues v = fullListing(client);
    v.insert("ID_CLIENTE", 999999); // no such client: the insert is refused
    // The client does not exist, the insert throws, and no row survives it.
    EXPECT_ANY_THROW(store.save(0, v));
    EXPECT_EQ(tests::selectInt(t, "select count(*) from ANNUNCI_IMMOBILI"), 0);
    v.insert("ID_CLIENTE", client);
    // The same values with a real client save normally.
    const int id = store.save(0, v);
    EXPECT_EQ(tests::selectInt(t, "select count(*) from ANNUNCI_IMMOBILI"), 1);
    v.insert("RIFERIMENTO", QString(40, QLatin1Char('X'))); // longer than the column
    // The refused update leaves the stored row as it was, reference included.
    EXPECT_ANY_THROW(store.save(id, v));
    EXPECT_EQ(store.load(id)->values.value("RIFERIMENTO").toString(), "AB12");
}

TEST_F(ListingStoreTest, UpdateOfAGoneListingSaysSo)
{
    const int client = records.client("ROSSI MARIO");
    // Saving under an id with no row throws ListingGoneError instead of inserting.
    EXPECT_THROW(store.save(424242, fullListing(client)), desk::listings::ListingGoneError);
}

TEST_F(ListingStoreTest, ListsOfTheEditor)
{
    const int client = records.client("ROSSI MARIO");
    // A second listing in the sample town carries a locality, so the town's locality list is not
    // empty.
    records.listing(client, SampleRecords::kTown, QStringLiteral("MONTEORTONE"));
    const auto clients = store.clients();
    ASSERT_EQ(clients.size(), 1);
    // A client entry shows the name followed by a phone number.
    EXPECT_EQ(clients[0].text, "ROSSI MARIO 0491234567");
    // The list starts with one blank entry before the localities. A town id of 0 gives no list at
    // all.
    EXPECT_EQ(store.localities(SampleRecords::kTown), (QStringList{" ", "MONTEORTONE"}));
    EXPECT_TRUE(store.localities(0).isEmpty());
    EXPECT_FALSE(store.groups().isEmpty());
    // Group 3 has eight property types in the sample data.
    EXPECT_EQ(store.propertyTypes(3).size(), 8);
}

} // namespace
