#pragma once

#include <QList>

namespace platform::db {
class Transaction;
}

namespace desk::requests {

struct RequestRecord;

// The quick search of the request editor ("Mostra Incroci", "Trova Veloce"): the active
// listings that the typed conditions match, saved or not, found by the data module's one
// matching (its request-to-listings statement on the given lists). Any number of towns and
// types, any number of results; ordered by price. Errors come as DbError.
class RequestQuickSearch {
public:
    static QList<int> listingIds(platform::db::Transaction &transaction,
                                 const RequestRecord &conditions);
};

} // namespace desk::requests
