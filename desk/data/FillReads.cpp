#include "desk/data/FillReads.h"

namespace desk::data {

FillRows &FillRows::addPart()
{
    parts.push_back(std::make_unique<FillRows>(store.columns()));
    return *parts.back();
}

void FillRows::mergeParts()
{
    for (const std::unique_ptr<FillRows> &part : parts) {
        store.append(part->store);
        listings.insert(listings.end(), std::make_move_iterator(part->listings.begin()),
                        std::make_move_iterator(part->listings.end()));
        requests.insert(requests.end(), std::make_move_iterator(part->requests.begin()),
                        std::make_move_iterator(part->requests.end()));
        viewOrder.insert(viewOrder.end(), part->viewOrder.begin(), part->viewOrder.end());
        seen.requests.insert(seen.requests.end(), part->seen.requests.begin(),
                             part->seen.requests.end());
    }
    parts.clear();
}

} // namespace desk::data
