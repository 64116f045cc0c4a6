#pragma once

#include <QList>

#include <functional>

namespace desk::common {

// The listings the listing search hands to the open magazine-sending form, besides dragging
// ListingDragText onto it. That form holds a Registration while it is open (it is open exactly
// when ListingSaveReceivers::isOpen(Role::MagazineSending)); nothing else registers.
// GUI thread only.
class MagazineHandOver {
public:
    // Queues the listings for the magazine the form shows, as one drop of each would.
    using Receiver = std::function<void(const QList<int> &listingIds)>;

    class Registration {
    public:
        explicit Registration(Receiver receiver);
        ~Registration();
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
    };
};

// Hands the listings (IDs of ANNUNCI_IMMOBILI, in the caller's order) to the open
// magazine-sending form, which queues them with the photo flag of each listing (FOTOSN) and
// tells the user what it refused. False, and nothing done, when that form is not open.
bool handOverListingsToMagazine(const QList<int> &listingIds);

} // namespace desk::common
