// The quick search against the data module's own match list: on a seeded agency of 2,000
// listings (blanks, nulls, inactive listings, zones), the listings found for typed conditions
// are the listings the data module matches to the same conditions once they are saved as a
// request.
#include "desk/data/MemTable.h"
#include "desk/data/MemTableView.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/requests/RequestQuickSearch.h"
#include "desk/requests/RequestRecord.h"
#include "desk/requests/RequestStore.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"

#include <QHash>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using desk::data::ListingCriteria;
using desk::data::MemTableView;
using desk::requests::RequestQuickSearch;
using desk::requests::RequestRecord;
using desk::requests::RequestStore;
using platform::db::Transaction;

// Enough listings for the broadest search to return more than 1500, the bound checked below.
constexpr int kListings = 2000;

class Random {
public:
    // A fixed seed makes the seeded listings the same on every run, so a failure can be
    // reproduced.
    explicit Random(unsigned seed) : m_engine(seed) {}
    template <class T> T pick(const std::vector<T> &values)
    {
        // Draws uniformly among the entries, so repeated entries, such as the duplicated prices
        // and flags, weight those values more. values must not be empty.
        return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(m_engine)];
    }

private:
    std::mt19937 m_engine;
};

// A null pointer stands for a database NULL and stays distinct from the empty string.
std::optional<QString> text(const char *utf8)
{
    return utf8 ? std::optional<QString>(QString::fromUtf8(utf8)) : std::nullopt;
}

std::vector<std::optional<QString>> texts(std::initializer_list<const char *> values)
{
    std::vector<std::optional<QString>> out;
    for (const char *v : values)
        out.push_back(text(v));
    return out;
}

// The localities differ only in case and trailing blanks, so both sides are compared on untrimmed,
// mixed-case values.
const auto kLocalities = texts({nullptr, "", "CENTRO", "CENTRO ", "LIDO", "centro"});
const auto kGarages = texts({nullptr, "", "nessuno", "singolo", "doppio", "posto auto"});
const auto kFlags = texts({nullptr, "", "S", "N", "S", "N"});
const auto kGardens = texts({nullptr, "", "nessuno", "privato", "comune"});
const auto kConditions = texts({nullptr, "", "buono", "nuovo", "da ristrutturare"});
// Eight entries are N, one is S and one is null, so about one listing in ten is inactive and one
// in ten has no flag at all.
const auto kInactive = texts({"N", "N", "N", "N", "N", "N", "N", "N", "S", nullptr});
const std::vector<std::optional<double>> kPrices = {std::nullopt, 0.0,      90000.0,  150000.0,
                                                    150000.0,     200000.0, 250000.5, 400000.0};
const std::vector<std::optional<double>> kAreas = {std::nullopt, 0.0, 55.0, 80.0, 80.5, 120.0};
const std::vector<std::optional<double>> kRooms = {std::nullopt, 0.0, 1.0, 2.0, 2.5, 3.0, 4.0};
const std::vector<std::optional<int>> kCounts = {std::nullopt, 0, 1, 2, 3, 4};

// One named case of the comparison: fill adds its conditions on top of everywhere().
struct Conditions {
    const char *name;
    std::function<void(RequestRecord &)> fill;
};

class QuickSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeds the towns, a zoned town, a client and all the listings in one transaction. It is
        // committed before the data module is built, so the module sees the seeded rows.
        Random rnd(20240611);
        Transaction t(database.db());
        tests::MatchRecords records(t);
        m_towns = records.towns(3);
        m_zone = records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)"));
        std::vector<int> towns(m_towns.begin(), m_towns.end());
        towns.push_back(m_zone);
        const std::vector<int> listingTypes = {1, 1, 2, 3};
        const std::vector<int> propertyTypes = {1, 2, 3, 9, 24};
        m_client = records.client(QStringLiteral("Cliente della ricerca"));
        for (int i = 0; i < kListings; ++i) {
            ListingCriteria l;
            l.townId = rnd.pick(towns);
            l.listingTypeId = rnd.pick(listingTypes);
            l.propertyTypeId = rnd.pick(propertyTypes);
            l.price = rnd.pick(kPrices);
            l.area = rnd.pick(kAreas);
            l.rooms = rnd.pick(kRooms);
            l.bathrooms = rnd.pick(kRooms);
            l.bedrooms = rnd.pick(kCounts);
            l.locality = rnd.pick(kLocalities);
            l.garage = rnd.pick(kGarages);
            l.balcony = rnd.pick(kFlags);
            l.terrace = rnd.pick(kFlags);
            l.cellar = rnd.pick(kFlags);
            l.garden = rnd.pick(kGardens);
            l.condition = rnd.pick(kConditions);
            l.lift = rnd.pick(kFlags);
            l.airConditioning = rnd.pick(kFlags);
            l.inactive = rnd.pick(kInactive);
            const int id = records.listing(l, m_client);
            // Each listing's price is kept by ID, so the order of results can be checked without
            // another query.
            m_price.insert(id, l.price);
        }
        t.commit();
        m_dataModule = new desk::data::TDataModuleQueryComposte(
            database.db(), tests::progressWindows(&m_owner), &m_owner);
    }

    // The base request: the seeded client, the three towns plus the zone, and every listing and
    // property type used in seeding.
    RequestRecord everywhere() const
    {
        RequestRecord r;
        r.clientId = m_client;
        for (int town : m_towns)
            r.towns.append({QString(), town});
        r.towns.append({QString(), m_zone});
        r.listingTypeIds = {1, 2, 3};
        r.propertyTypeIds = {1, 2, 3, 9, 24};
        return r;
    }

    // The data module's match list of the saved request.
    QList<int> matchListOf(int requestId)
    {
        // The view is narrowed to the one saved request before its row is looked up, and the match
        // IDs are read from that row.
        desk::data::MemTable &requests = m_dataModule->memTableRichieste();
        requests.showView(MemTableView::ofRecords({requestId}));
        const int row = requests.findRecord(requestId);
        EXPECT_GE(row, 0);
        return row < 0 ? QList<int>() : requests.matchIds(row);
    }

    tests::TestDatabase database;
    QWidget m_owner; // the main window, owner of the module's progress windows
    desk::data::TDataModuleQueryComposte *m_dataModule = nullptr;
    QList<int> m_towns;
    int m_zone = 0;
    int m_client = 0;
    QHash<int, std::optional<double>> m_price;
};

const Conditions kConditionsTable[] = {
    {"everywhere, nothing else", [](RequestRecord &) {}},
    {"bounds",
     [](RequestRecord &r) {
         r.priceMin = 100000;
         r.priceMax = 250000.5;
         r.areaMin = 60;
         r.areaMax = 120;
         r.roomsMin = 2;
         r.bathroomsMax = 2;
         r.bedroomsMin = 1;
         r.bedroomsMax = 3;
     }},
    {"garage and wishes",
     [](RequestRecord &r) {
         r.garage = "box singolo";
         r.terrace = true;
         r.garden = true;
         r.lift = true;
     }},
    {"open space, cellar, balcony, condition and locality",
     [](RequestRecord &r) {
         r.openSpace = true;
         r.cellar = true;
         r.balcony = true;
         r.condition = "buono";
         // The blanks around the locality check that both sides compare it in the same way.
         r.locality = " CENTRO ";
     }},
    {"parking of any kind, air conditioning, one town and type",
     [](RequestRecord &r) {
         r.garage = "posto auto";
         r.airConditioning = true;
         // Keeps only the first seeded town.
         r.towns = {r.towns.first()};
         r.listingTypeIds = {1};
         r.propertyTypeIds = {1, 3};
     }},
    {"the zone only, a price ceiling",
     [](RequestRecord &r) {
         // The zone is the last town that everywhere() appends.
         r.towns = {r.towns.last()};
         r.priceMax = 150000;
     }},
};

TEST_F(QuickSearchTest, FindsTheListingsTheDataModuleMatchesToTheSavedRequest)
{
    for (const Conditions &c : kConditionsTable) {
        SCOPED_TRACE(c.name);
        RequestRecord conditions = everywhere();
        c.fill(conditions);
        QList<int> found;
        int requestId = 0;
        {
            Transaction t(database.db());
            // The quick search runs before the save in the same transaction. The data module then
            // computes its own matches for the committed request.
            found = RequestQuickSearch::listingIds(t, conditions);
            requestId = RequestStore(t).save(0, conditions);
            t.commit();
        }
        EXPECT_FALSE(found.isEmpty()) << "a case that finds nothing shows nothing";
        // By price, listings without one first.
        for (int i = 1; i < found.size(); ++i) {
            // A listing without a price counts as -1e9, below any seeded price, so listings with a
            // null price must come first.
            EXPECT_LE(m_price.value(found[i - 1]).value_or(-1e9),
                      m_price.value(found[i]).value_or(-1e9));
        }
        QList<int> sortedFound = found;
        std::sort(sortedFound.begin(), sortedFound.end());
        // On sorted IDs, adjacent_find finds any duplicate.
        EXPECT_EQ(std::adjacent_find(sortedFound.begin(), sortedFound.end()), sortedFound.end())
            << "each listing once";
        QList<int> matched = matchListOf(requestId);
        std::sort(matched.begin(), matched.end());
        // The two lists are compared as sets, so the data module's order is not part of the check.
        EXPECT_EQ(sortedFound, matched);
    }
}

// Every result reaches the listing view, however many: the broadest search finds more
// listings than one IN list of the engine takes.
TEST_F(QuickSearchTest, AnyNumberOfResultsFillsTheListingView)
{
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    const QList<int> found = RequestQuickSearch::listingIds(t, everywhere());
    EXPECT_GT(found.size(), 1500);
    desk::data::MemTable &listings = m_dataModule->memTableAnnunci();
    listings.showView(MemTableView::ofRecords(found));
    // The view must hold every found ID, not just as many as fit in one IN list.
    EXPECT_EQ(listings.recordCount(), found.size());
}

TEST_F(QuickSearchTest, ATownWithoutListingsFindsNothing)
{
    RequestRecord r = everywhere();
    // A town with no seeded listings must give an empty result, even with every type allowed.
    r.towns = {{QStringLiteral("VERONA"), 23091}};
    Transaction t(database.db(), platform::db::TransactionMode::ReadOnly);
    EXPECT_TRUE(RequestQuickSearch::listingIds(t, r).isEmpty());
}

} // namespace
