#pragma once

#include "desk/common/ExceptionBoundary.h"

#include <algorithm>
#include <vector>

namespace desk::common {

// The bookkeeping of the registries through which the open forms follow the saves of a kind
// of record (ClientSaveReceivers, ListingSaveReceivers, RequestSaveReceivers): a form holds a
// Registration (a member) while it is open, and a save calls the registered forms by role.
// One list per Receiver type. GUI thread only.
template <typename Receiver, typename Role> class SaveReceiverRegistry {
public:
    class Registration {
    public:
        Registration(Role role, Receiver *receiver) : m_receiver(receiver)
        {
            entries().push_back({role, receiver});
        }
        ~Registration()
        {
            auto &all = entries();
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [this](const Entry &e) { return e.receiver == m_receiver; }),
                      all.end());
        }
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

    private:
        Receiver *m_receiver = nullptr;
    };

    static bool isOpen(Role role)
    {
        const auto &all = entries();
        return std::any_of(all.begin(), all.end(),
                           [role](const Entry &e) { return e.role == role; });
    }

    // Calls `call(receiver)` for the receivers of one role, in the order they registered, or
    // for every receiver in the order of the roles when `role` is null; each only when it is
    // still registered when its turn comes (a receiver may close forms, itself included). A
    // receiver that throws is reported in the error box and the others still run: the save
    // they follow is already stored.
    template <typename Call> static void notify(const Role *role, const Call &call)
    {
        std::vector<Entry> chosen;
        for (const Entry &entry : entries()) {
            if (!role || entry.role == *role)
                chosen.push_back(entry);
        }
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Entry &a, const Entry &b) { return a.role < b.role; });
        for (const Entry &entry : chosen) {
            if (isRegistered(entry.receiver))
                runGuarded([&] { call(*entry.receiver); });
        }
    }

private:
    struct Entry {
        Role role;
        Receiver *receiver;
    };

    static std::vector<Entry> &entries()
    {
        static std::vector<Entry> registered;
        return registered;
    }

    static bool isRegistered(const Receiver *receiver)
    {
        const auto &all = entries();
        return std::any_of(all.begin(), all.end(),
                           [receiver](const Entry &e) { return e.receiver == receiver; });
    }
};

} // namespace desk::common
