/*
 * Keeps the two callbacks in function-local statics. Each setter replaces its slot and each getter
 * returns it by reference, empty until set, so callers test it before calling.
 */
#include "desk/requests/RequestFromListingLinks.h"

namespace desk::requests {

namespace {

// The static is built on first use, so installing a link from start-up code in another file does
// not depend on initialisation order.
RequestFromListingLinks::AppointmentRequestSetter &setterSlot()
{
    static RequestFromListingLinks::AppointmentRequestSetter setter;
    return setter;
}

RequestFromListingLinks::SearchCloser &closerSlot()
{
    static RequestFromListingLinks::SearchCloser closer;
    return closer;
}

} // namespace

void RequestFromListingLinks::setAppointmentRequestSetter(AppointmentRequestSetter setter)
{
    setterSlot() = std::move(setter);
}

const RequestFromListingLinks::AppointmentRequestSetter &
RequestFromListingLinks::appointmentRequestSetter()
{
    return setterSlot();
}

void RequestFromListingLinks::setSearchCloser(SearchCloser closer)
{
    closerSlot() = std::move(closer);
}

const RequestFromListingLinks::SearchCloser &RequestFromListingLinks::searchCloser()
{
    return closerSlot();
}

} // namespace desk::requests
