/*
 * Turns the typed conditions into criteria with ID 0, since they may be unsaved. It runs the data
 * module's match statement in its Lists::Given form on the caller's transaction and returns
 * listing IDs.
 */
#include "desk/requests/RequestQuickSearch.h"

#include "desk/data/RequestCriteria.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/requests/RequestRecord.h"

namespace desk::requests {

QList<int> RequestQuickSearch::listingIds(platform::db::Transaction &transaction,
                                          const RequestRecord &conditions)
{
    using desk::data::RequestMatchQuery;
    return RequestMatchQuery::build(conditions.criteria(), RequestMatchQuery::Lists::Given)
        .run(transaction);
}

} // namespace desk::requests
