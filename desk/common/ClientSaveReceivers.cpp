#include "desk/common/ClientSaveReceivers.h"

#include "desk/common/ExceptionBoundary.h"

#include <algorithm>
#include <vector>

namespace desk::common {

namespace {

struct Entry {
    ClientSaveReceivers::Role role;
    ClientSaveReceiver *receiver;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> registered;
    return registered;
}

} // namespace

ClientSaveReceivers::Registration::Registration(Role role, ClientSaveReceiver *receiver)
    : m_receiver(receiver)
{
    entries().push_back({role, receiver});
}

ClientSaveReceivers::Registration::~Registration()
{
    auto &all = entries();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const Entry &e) { return e.receiver == m_receiver; }),
              all.end());
}

bool ClientSaveReceivers::isOpen(Role role)
{
    const auto &all = entries();
    return std::any_of(all.begin(), all.end(), [role](const Entry &e) { return e.role == role; });
}

void ClientSaveReceivers::notify(const ClientSaveNotice &notice)
{
    // A copy in role order: a receiver may open or close forms while it runs.
    std::vector<Entry> ordered = entries();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry &a, const Entry &b) { return a.role < b.role; });
    for (const Entry &entry : ordered) {
        const auto &now = entries();
        const bool stillOpen = std::any_of(
            now.begin(), now.end(), [&](const Entry &e) { return e.receiver == entry.receiver; });
        if (stillOpen)
            desk::common::runGuarded([&] { entry.receiver->clientSaved(notice); });
    }
}

} // namespace desk::common
