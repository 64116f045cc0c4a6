/*
 * Holds the two search links in function-local statics and answers for them. A link whose function
 * is unset counts as closed, and a re-sort runs only when the search is open and has a handler.
 */
#include "outbound/messaging/SearchLinks.h"

#include <utility>

namespace outbound::messaging {

namespace {

SearchLinks::Search &listingSearch()
{
    static SearchLinks::Search search;
    return search;
}

SearchLinks::Search &requestSearch()
{
    static SearchLinks::Search search;
    return search;
}

bool isOpen(const SearchLinks::Search &search)
{
    // Testing the std::function first avoids calling an empty one, which would throw
    // std::bad_function_call.
    return search.isOpen && search.isOpen();
}

} // namespace

void SearchLinks::setListingSearch(Search search)
{
    listingSearch() = std::move(search);
}

void SearchLinks::setRequestSearch(Search search)
{
    requestSearch() = std::move(search);
}

bool SearchLinks::listingSearchOpen()
{
    return isOpen(listingSearch());
}

bool SearchLinks::requestSearchOpen()
{
    return isOpen(requestSearch());
}

void SearchLinks::reapplyListingSearchSort()
{
    if (listingSearchOpen() && listingSearch().reapplySort)
        listingSearch().reapplySort();
}

void SearchLinks::reapplyRequestSearchSort()
{
    if (requestSearchOpen() && requestSearch().reapplySort)
        requestSearch().reapplySort();
}

} // namespace outbound::messaging
