#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/MatchStatement.h"

namespace desk::data {

// The listing-to-requests statement: the stored requests that list the listing's town or
// zone, its listing type and its property type and whose bounds and wishes admit it, by the
// one matching rule (MatchSql), in ascending request ID, as the in-memory matching lists
// them.
class ListingMatchQuery {
public:
    // For values not saved yet (the listing editor's "Mostra Incroci"): each value is bound
    // as given, untrimmed, null as null; the statement's text is the same for every listing.
    static MatchStatement build(const ListingCriteria &listing);
    // For a stored listing: the statement reads the listing and the requests from their
    // stored columns.
    static MatchStatement buildStored(int listingId);
};

} // namespace desk::data
