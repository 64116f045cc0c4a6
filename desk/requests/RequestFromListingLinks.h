#pragma once

#include <functional>

namespace desk::requests {

// What the form that makes a client and a request from a listing appointment asks of the
// windows of other layers after its save. Each is installed once by the part that owns the
// window; a link that is not installed is skipped. GUI thread only.
class RequestFromListingLinks {
public:
    // The agenda's SetAppointmentRequest: the new request joins the appointment being
    // prepared (only an open agenda has one).
    using AppointmentRequestSetter = std::function<void(int requestId)>;
    // Closes the listing search and the request search, when open: their rows and matches
    // no longer hold.
    using SearchCloser = std::function<void()>;

    static void setAppointmentRequestSetter(AppointmentRequestSetter setter);
    static const AppointmentRequestSetter &appointmentRequestSetter();
    static void setSearchCloser(SearchCloser closer);
    static const SearchCloser &searchCloser();
};

} // namespace desk::requests
