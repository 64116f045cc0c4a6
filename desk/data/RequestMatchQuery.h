#pragma once

#include "desk/data/MatchStatement.h"
#include "desk/data/RequestCriteria.h"

namespace desk::data {

// The request-to-listings statement for one request: the head that keeps the active listings
// of the request's towns or zones, listing types and property types, then one clause for each
// bound or wish the request states, in the fixed order of the rules, then "order by PREZZO".
//
// The in-memory matching (RequestMatcher) gives the same listings; this statement is its
// reference, and the request editor's quick search runs it on values not saved yet. Areas are
// bound as doubles (single precision would lose 80.1 against 80.1). The statement orders by
// price only; listings of the same price come in the engine's order.
class RequestMatchQuery {
public:
    enum class Lists {
        // The request is stored: the head reads its three lists by ID_RICHIESTA.
        Stored,
        // The lists are the criteria's own (the quick search on unsaved values): the head
        // names them as bound values, any number of them, with the quick search's clause
        // order. An empty list matches nothing.
        Given,
    };

    static MatchStatement build(const RequestCriteria &request, Lists lists = Lists::Stored);
};

} // namespace desk::data
