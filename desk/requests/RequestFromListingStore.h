#pragma once

#include <QString>

namespace platform::db {
class Transaction;
}

namespace desk::requests {

struct ListingForRequest;

// The statements of the form that makes a client and a request from a listing, each run on
// the caller's transaction, which the caller commits once at the end (so a failure half-way
// leaves neither the client nor the request). Throws DbError.
class RequestFromListingStore {
public:
    // A new client from the typed name, phone and e-mail, not an owner and with no phone
    // chosen for SMS; returns its ID.
    static int insertClient(platform::db::Transaction &transaction, const QString &name,
                            const QString &phone, const QString &email);

    // A new request of the client that asks for what the listing offers (RequestFromListing),
    // with the listing's town, listing type and property type; returns its ID.
    static int insertRequest(platform::db::Transaction &transaction, int clientId,
                             const ListingForRequest &listing);
};

} // namespace desk::requests
