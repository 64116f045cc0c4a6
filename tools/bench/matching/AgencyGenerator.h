#pragma once

#include <QList>

#include <functional>

namespace platform::db {
class Database;
}

namespace tools::bench {

// Fills a copy of the shipped database with a seeded agency: clients, listings (a share of
// them inactive) in the towns of one area, requests wanting 1 to 6 of those towns, 1 to 4
// property types and 1 or 2 listing types, and messages sent. The same seed gives the same
// agency. Rows go in through one prepared statement per table, in one transaction.
class AgencyGenerator {
public:
    struct Size {
        int listings = 0;
        int requests = 0;
        int messages = 0;
        double inactiveShare = 0.3;
        int towns = 40;
    };

    AgencyGenerator(platform::db::Database &database, unsigned seed);

    // checkpoint runs every few hundred rows (it may throw to stop the run).
    void generate(const Size &size, const std::function<void()> &checkpoint = {});
    // The IDs of an agency generated before.
    void readIds();

    const QList<int> &listingIds() const { return m_listings; }
    const QList<int> &requestIds() const { return m_requests; }

private:
    platform::db::Database &m_database;
    unsigned m_seed;
    QList<int> m_listings;
    QList<int> m_requests;
};

} // namespace tools::bench
