#pragma once

#include <QList>

namespace platform::db {
class Transaction;
}

namespace tests {

// A seeded random agency whose values are the awkward ones of the matching: nulls, empty
// texts, blank-only texts, tabs, letter case and accents, equal prices and prices on the
// rounding tie, values equal to the bounds, areas such as 80.1 and 79.99999, half rooms,
// towns next to their zones, requests with empty and repeated lists, inactive listings
// marked in several ways, and messages sent. The same seed writes the same agency.
struct AwkwardAgency {
    struct Size {
        int listings = 0;
        int requests = 0;
        int messages = 0;
    };

    // Writes it on the caller's transaction (commits nothing).
    static AwkwardAgency write(platform::db::Transaction &transaction, unsigned seed,
                               const Size &size);

    QList<int> listingIds;
    QList<int> requestIds;
};

} // namespace tests
