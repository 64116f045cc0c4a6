// The in-memory index against the rule itself, pair by pair: loaded whole, then kept current
// record by record (a price moved across a bound, a town or type changed, a listing made
// inactive, records removed and added), each record's matches must be exactly the records
// the rule pairs it with, in the index's order. Its buckets skip candidates by price and by
// yes/no wishes; this checks that they skip none the rule would take.
#include "desk/data/MatchIndex.h"
#include "desk/data/MatchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using desk::data::ListingCriteria;
using desk::data::MatchIndex;
using desk::data::MatchRules;
using desk::data::RequestCriteria;

namespace {

// Wraps a std::mt19937 with a fixed seed, so every run builds the same records and a failure
// repeats; between() draws from the closed range [low, high], both ends included.
class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(m_engine); }
    template <class T> T pick(const std::vector<T> &v)
    {
        // Draws an index from 0 to size-1, each element equally likely.
        return v[size_t(between(0, int(v.size()) - 1))];
    }
    template <class T> QList<T> some(const std::vector<T> &v, int low, int high)
    {
        QList<T> out;
        // The count is drawn from [low, high] and elements are drawn with repetition, so the list
        // may hold duplicates, and with low 0 it may be empty; some(kTowns, 0, 3) can give {}, {2}
        // or {3, 3, 1}.
        for (int n = between(low, high); n > 0; --n)
            out.append(pick(v));
        return out;
    }

private:
    std::mt19937 m_engine;
};

using Text = std::optional<QString>;
// Absent, empty, blank, upper- and lower-case and tab values for the yes/no fields, so the rule's
// handling of each kind of value meets every other in some pair.
const std::vector<Text> kTexts = {std::nullopt,        QString(),           QStringLiteral(" "),
                                  QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("s"),
                                  QStringLiteral("\t")};
const std::vector<Text> kGarages = {std::nullopt,
                                    QString(),
                                    QStringLiteral("nessuno"),
                                    QStringLiteral("singolo"),
                                    QStringLiteral("doppio"),
                                    QStringLiteral("posto auto")};
const std::vector<Text> kWishedGarages = {std::nullopt, QString(), QStringLiteral("box singolo"),
                                          QStringLiteral("box doppio"),
                                          QStringLiteral("posto auto")};
const std::vector<Text> kGardens = {std::nullopt, QString(), QStringLiteral("nessuno"),
                                    QStringLiteral("privato"), QStringLiteral("comune")};
const std::vector<Text> kPlaces = {std::nullopt, QString(), QStringLiteral("Centro"),
                                   QStringLiteral(" Centro"), QStringLiteral("Lido")};
// Besides absent, zero and negative prices, some values lie a small fraction above round prices,
// so the rule's price comparisons and the index's price buckets meet values at and just past a
// bound.
const std::vector<std::optional<double>> kPrices = {std::nullopt, 0.0,      0.00005,      -1.0,
                                                    90000.0,      100000.0, 100000.00025, 150000.0,
                                                    150000.00005, 200000.0, 250000.0};
// Shared by area and rooms; 2.5 and 3.5 are not whole, while a request's roomsMax is always a
// whole number.
const std::vector<std::optional<double>> kSizes = {std::nullopt, 0.0, 2.5, 3.0, 3.5, 80.0, 80.1};
// Only three towns and two types, so random pairs often agree on them and go on to the finer
// checks.
const std::vector<int> kTowns = {1, 2, 3};
const std::vector<int> kTypes = {1, 2};

ListingCriteria listing(Random &r, int id)
{
    ListingCriteria l;
    l.id = id;
    l.townId = r.pick(kTowns);
    l.listingTypeId = r.pick(kTypes);
    l.propertyTypeId = r.pick(kTypes);
    l.price = r.pick(kPrices);
    l.area = r.pick(kSizes);
    l.rooms = r.pick(kSizes);
    l.locality = r.pick(kPlaces);
    l.garage = r.pick(kGarages);
    l.balcony = r.pick(kTexts);
    l.terrace = r.pick(kTexts);
    l.cellar = r.pick(kTexts);
    l.garden = r.pick(kGardens);
    l.lift = r.pick(kTexts);
    // between(0, 3) has four outcomes, so about one listing in four is marked "S" for inactive.
    l.inactive = r.between(0, 3) == 0 ? QStringLiteral("S") : QStringLiteral("N");
    return l;
}

RequestCriteria request(Random &r, int id)
{
    RequestCriteria q;
    q.id = id;
    // Half the requests get a minimum price of 0; the others draw from kPrices, which may itself
    // give absent or 0.
    q.priceMin = r.between(0, 1) ? std::optional<double>(0) : r.pick(kPrices);
    // One request in three (outcome 0 of 0..2) gets a maximum price of 0.
    q.priceMax = r.between(0, 2) == 0 ? std::optional<double>(0) : r.pick(kPrices);
    q.areaMin = r.pick(kSizes);
    // Half the requests get 0 rooms at most, the others 2, 3 or 4.
    q.roomsMax = r.between(0, 1) ? std::optional<int>(0) : std::optional<int>(r.between(2, 4));
    q.locality = r.pick(kPlaces);
    q.garage = r.pick(kWishedGarages);
    q.balcony = r.pick(kTexts);
    q.terrace = r.pick(kTexts);
    q.garden = r.pick(kTexts);
    q.openSpace = r.pick(kTexts);
    q.cellar = r.pick(kTexts);
    q.lift = r.pick(kTexts);
    // Zero to three towns, duplicates possible, so empty lists and repeated IDs both reach the
    // index.
    q.townIds = r.some(kTowns, 0, 3);
    q.listingTypeIds = r.some(kTypes, 0, 2);
    q.propertyTypeIds = r.some(kTypes, 0, 2);
    return q;
}

// m_listings and m_requests are the model that each test edits in step with m_index;
// expectAgreement compares the two after each batch of edits.
class MatchIndexAgainstTheRule : public ::testing::Test {
protected:
    // Every record's matches, worked out pair by pair by the rule.
    void expectAgreement() const
    {
        // The listing side has no active check: an inactive listing still lists its matching
        // requests, and the rule alone decides them.
        for (const auto &[lid, l] : m_listings) {
            QList<int> expected;
            for (const auto &[rid, r] : m_requests)
                if (MatchRules::matches(l, r))
                    expected.append(rid);
            // Requests are expected in ascending ID order.
            std::sort(expected.begin(), expected.end());
            // Matches looked up by ID and matches computed for a given record must both equal the
            // brute-force list.
            ASSERT_EQ(m_index.requestsMatching(lid), expected) << "listing " << lid;
            ASSERT_EQ(m_index.requestsMatching(l), expected) << "listing " << lid << " given";
        }
        for (const auto &[rid, r] : m_requests) {
            // Pointers into m_listings stay valid here because the map is not changed while they
            // are used.
            std::vector<const ListingCriteria *> found;
            // Unlike the listing side, inactive listings never appear in a request's matches.
            for (const auto &[lid, l] : m_listings)
                if (MatchRules::isActive(l.inactive) && MatchRules::matches(l, r))
                    found.push_back(&l);
            // By price, listings without one first, equal prices by ID.
            std::sort(found.begin(), found.end(), [](const auto *a, const auto *b) {
                if (a->price.has_value() != b->price.has_value())
                    return !a->price.has_value();
                if (a->price && *a->price != *b->price)
                    return *a->price < *b->price;
                return a->id < b->id;
            });
            QList<int> expected;
            for (const ListingCriteria *l : found)
                expected.append(l->id);
            ASSERT_EQ(m_index.listingsMatching(rid), expected) << "request " << rid;
            ASSERT_EQ(m_index.listingsMatching(r), expected) << "request " << rid << " given";
        }
    }

    // Keyed by ID; assigning to an existing key replaces the record, as putListing and putRequest
    // are expected to.
    std::map<int, ListingCriteria> m_listings;
    std::map<int, RequestCriteria> m_requests;
    MatchIndex m_index;
};

} // namespace

TEST_F(MatchIndexAgainstTheRule, LoadedWholeThenKeptCurrentRecordByRecord)
{
    // Fixed seed, so the same edit sequence runs every time.
    Random r(4711);
    std::vector<ListingCriteria> listings;
    std::vector<RequestCriteria> requests;
    // Listings and requests both take IDs 1 to 300.
    for (int i = 1; i <= 300; ++i) {
        listings.push_back(listing(r, i));
        m_listings[i] = listings.back();
        requests.push_back(request(r, i));
        m_requests[i] = requests.back();
    }
    m_index.load(listings, requests);
    EXPECT_EQ(m_index.listingCount(), 300);
    EXPECT_EQ(m_index.requestCount(), 300);
    expectAgreement();

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (int n = 0; n < 60; ++n) {
            // IDs reach 340, past the 300 loaded, so edits hit existing records, absent ones
            // (removals that find nothing) and new ones (puts that add).
            const int id = r.between(1, 340);
            // Six outcomes: removals of a listing or a request each come up one time in six, puts
            // of either kind two in six, so puts outnumber removals.
            switch (r.between(0, 5)) {
            case 0:
                m_listings.erase(id);
                m_index.removeListing(id);
                break;
            case 1:
                m_requests.erase(id);
                m_index.removeRequest(id);
                break;
            case 2:
            case 3:
                // A put on an existing ID replaces that record with a fresh random one, which can
                // move its price across a bound, change its town or type, or switch it between
                // active and inactive.
                m_listings[id] = listing(r, id);
                m_index.putListing(m_listings[id]);
                break;
            default:
                m_requests[id] = request(r, id);
                m_index.putRequest(m_requests[id]);
                break;
            }
        }
        // Counts must follow the model, so removing an absent ID must leave a count alone and a
        // put on an existing ID must not raise it.
        EXPECT_EQ(m_index.listingCount(), int(m_listings.size()));
        EXPECT_EQ(m_index.requestCount(), int(m_requests.size()));
        expectAgreement();
    }

    // One pair asked for by its IDs.
    const auto &[lid, l] = *m_listings.begin();
    for (const auto &[rid, q] : m_requests)
        ASSERT_EQ(m_index.matches(lid, rid), MatchRules::matches(l, q)) << rid;
    // An unknown request ID yields false.
    EXPECT_FALSE(m_index.matches(lid, 999999));
}

TEST_F(MatchIndexAgainstTheRule, ListingsReloadedWholeKeepTheRequests)
{
    Random r(815);
    std::vector<ListingCriteria> listings;
    std::vector<RequestCriteria> requests;
    // m_listings stays empty here because these first listings are replaced wholesale below.
    for (int i = 1; i <= 200; ++i) {
        listings.push_back(listing(r, i));
        requests.push_back(request(r, i));
        m_requests[i] = requests.back();
    }
    m_index.load(listings, requests);
    // Another set of listings, some IDs gone, some new, after record-by-record changes.
    m_index.putListing(listing(r, 500));
    m_index.removeListing(3);
    listings.clear();
    for (int i = 50; i <= 260; ++i) {
        listings.push_back(listing(r, i));
        m_listings[i] = listings.back();
    }
    // Replaces the listings only; the 200 requests must stay, and matches must then be worked out
    // against the new listings.
    m_index.loadListings(listings);
    EXPECT_EQ(m_index.listingCount(), int(m_listings.size()));
    EXPECT_EQ(m_index.requestCount(), 200);
    expectAgreement();
}
