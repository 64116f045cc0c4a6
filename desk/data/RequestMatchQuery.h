#pragma once

#include "desk/data/MatchStatement.h"
#include "desk/data/RequestCriteria.h"

namespace desk::data {

// The request-to-listings statement: the active stored listings in one of the request's
// towns or zones, of one of its listing types and of one of its property types, admitted by
// its bounds and wishes under the one matching rule (MatchSql). Ordered by price, listings
// without a price first, equal prices by listing ID, as the in-memory matching lists them.
class RequestMatchQuery {
public:
    enum class Lists {
        // The request is stored: the statement reads its lists by ID_RICHIESTA.
        Stored,
        // The lists are the criteria's own (the request editor's quick search on values not
        // saved yet), bound as values, any number of them. An empty list matches nothing.
        Given,
    };

    // For values not saved yet: bounds and wishes bound as given, untrimmed, null as null.
    static MatchStatement build(const RequestCriteria &request, Lists lists = Lists::Stored);
    // For a stored request: the statement reads the request, its lists and the listings from
    // their stored columns.
    static MatchStatement buildStored(int requestId);
};

} // namespace desk::data
