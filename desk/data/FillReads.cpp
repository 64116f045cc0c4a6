/*
 * Grows and merges the row sets of one fill's reads. addPart() gives a set with the same columns
 * to a read running apart, reserve() makes room in this set and in each part, and mergeParts()
 * appends each part's store, criteria, order keys and request versions once every read has ended,
 * then drops the parts. The parts' lists and names are not taken.
 */
#include "desk/data/FillReads.h"

namespace desk::data {

FillRows &FillRows::addPart()
{
    parts.push_back(std::make_unique<FillRows>(store.columns()));
    return *parts.back();
}

void FillRows::reserve(size_t rows, bool listingRows, bool versions)
{
    // The parts are halves of one table; this one takes them all in at the end.
    const auto room = [listingRows, versions](FillRows &r, size_t n) {
        r.store.reserve(int(n));
        r.viewOrder.reserve(n);
        if (listingRows)
            r.listings.reserve(n);
        else
            r.requests.reserve(n);
        if (versions)
            r.seen.requests.reserve(n);
    };
    room(*this, rows);
    // Each part gets rows / 2 + 1 rows of room: 1001 rows give 501 per part.
    for (const std::unique_ptr<FillRows> &part : parts)
        room(*part, rows / 2 + 1);
}

void FillRows::mergeParts()
{
    for (const std::unique_ptr<FillRows> &part : parts) {
        // Part stores are appended column by column, with coded texts renumbered into this store's
        // dictionary.
        store.append(part->store);
        listings.insert(listings.end(), std::make_move_iterator(part->listings.begin()),
                        std::make_move_iterator(part->listings.end()));
        requests.insert(requests.end(), std::make_move_iterator(part->requests.begin()),
                        std::make_move_iterator(part->requests.end()));
        viewOrder.insert(viewOrder.end(), part->viewOrder.begin(), part->viewOrder.end());
        seen.requests.insert(seen.requests.end(), part->seen.requests.begin(),
                             part->seen.requests.end());
    }
    // The parts are dropped only after every one of them has been merged.
    parts.clear();
}

} // namespace desk::data
