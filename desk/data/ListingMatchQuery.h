#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/MatchStatement.h"

namespace desk::data {

// The listing-to-requests statement for one listing: the head that ties a request to the
// listing's town, listing type and property type, then one clause for each value the listing
// states, in the fixed order of the rules, with their parameters.
//
// The in-memory matching (ListingMatcher) gives the same requests in the same order; this
// statement is its reference, and the listing editor's "Mostra Incroci" runs it on values not
// saved yet. Areas are bound as doubles (single precision would lose 80.1 against 80.1).
class ListingMatchQuery {
public:
    static MatchStatement build(const ListingCriteria &listing);
};

} // namespace desk::data
