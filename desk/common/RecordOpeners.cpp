/*
 * Keeps one installable callback per editor kind in a function-local static Openers. The set
 * functions fill it, and the edit functions call it through run, which reports whether a callback
 * was installed.
 */
#include "desk/common/RecordOpeners.h"

#include <utility>

namespace desk::common {

namespace {

struct Openers {
    RecordOpeners::Opener listing;
    RecordOpeners::Opener client;
    RecordOpeners::Opener request;
};

Openers &openers()
{
    static Openers slots;
    return slots;
}

// An empty std::function means nothing is installed. The id, 0 included, is passed on unchanged.
bool run(const RecordOpeners::Opener &opener, int id)
{
    if (!opener)
        return false;
    opener(id);
    return true;
}

} // namespace

void RecordOpeners::setListingEditor(Opener opener)
{
    openers().listing = std::move(opener);
}

void RecordOpeners::setClientEditor(Opener opener)
{
    openers().client = std::move(opener);
}

void RecordOpeners::setRequestEditor(Opener opener)
{
    openers().request = std::move(opener);
}

bool RecordOpeners::editListing(int listingId)
{
    return run(openers().listing, listingId);
}

bool RecordOpeners::editClient(int clientId)
{
    return run(openers().client, clientId);
}

bool RecordOpeners::editRequest(int requestId)
{
    return run(openers().request, requestId);
}

} // namespace desk::common
