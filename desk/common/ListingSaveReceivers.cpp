#include "desk/common/ListingSaveReceivers.h"

#include "desk/common/ExceptionBoundary.h"

#include <algorithm>
#include <vector>

namespace desk::common {

namespace {

struct Entry {
    ListingSaveReceivers::Role role;
    ListingSaveReceiver *receiver;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> registered;
    return registered;
}

bool registered(const ListingSaveReceiver *receiver)
{
    const auto &all = entries();
    return std::any_of(all.begin(), all.end(),
                       [receiver](const Entry &e) { return e.receiver == receiver; });
}

} // namespace

ListingSaveReceivers::Registration::Registration(Role role, ListingSaveReceiver *receiver)
    : m_receiver(receiver)
{
    entries().push_back({role, receiver});
}

ListingSaveReceivers::Registration::~Registration()
{
    auto &all = entries();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const Entry &e) { return e.receiver == m_receiver; }),
              all.end());
}

bool ListingSaveReceivers::isOpen(Role role)
{
    const auto &all = entries();
    return std::any_of(all.begin(), all.end(), [role](const Entry &e) { return e.role == role; });
}

void ListingSaveReceivers::notify(Role role, int listingId)
{
    // A copy: a receiver may close forms (itself included) while it runs.
    std::vector<Entry> ofRole;
    for (const Entry &entry : entries()) {
        if (entry.role == role)
            ofRole.push_back(entry);
    }
    for (const Entry &entry : ofRole) {
        if (registered(entry.receiver))
            desk::common::runGuarded([&] { entry.receiver->listingSaved(listingId); });
    }
}

} // namespace desk::common
