#include "desk/common/MagazineHandOver.h"

#include "desk/common/ExceptionBoundary.h"

namespace desk::common {

namespace {

MagazineHandOver::Receiver &receiver()
{
    static MagazineHandOver::Receiver registered;
    return registered;
}

} // namespace

MagazineHandOver::Registration::Registration(Receiver receiver)
{
    desk::common::receiver() = std::move(receiver);
}

MagazineHandOver::Registration::~Registration()
{
    receiver() = nullptr;
}

bool handOverListingsToMagazine(const QList<int> &listingIds)
{
    // A copy: the form may close itself while it takes the listings.
    const MagazineHandOver::Receiver take = receiver();
    if (!take)
        return false;
    runGuarded([&] { take(listingIds); });
    return true;
}

} // namespace desk::common
