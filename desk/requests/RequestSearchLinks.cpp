/*
 * Keeps the seven links in one struct held by a function-local static, built on first use. Each
 * setter replaces one field and each getter returns it by reference. A link is an empty
 * std::function until installed, which callers test to enable or skip the command.
 */
#include "desk/requests/RequestSearchLinks.h"

#include <utility>

namespace desk::requests {

namespace {

// sends and appointments share the RequestWindow type, so the compiler cannot catch one installed
// through the other's setter; setSendsList and setAppointmentList are the only paths to each.
struct Links {
    RequestSearchLinks::ListingMatchViewer matchViewer;
    RequestSearchLinks::MailingHandOver mailing;
    RequestSearchLinks::RequestWindow sends;
    RequestSearchLinks::RequestWindow appointments;
    RequestSearchLinks::AppointmentMaker appointmentMaker;
    RequestSearchLinks::SheetPrinter sheets;
    RequestSearchLinks::ListingSearchCloser listingSearchCloser;
};

// The first call creates it, so a link installed from any start-up code finds it ready regardless
// of initialisation order.
Links &links()
{
    static Links installed;
    return installed;
}

} // namespace

void RequestSearchLinks::setListingMatchViewer(ListingMatchViewer link)
{
    links().matchViewer = std::move(link);
}

const RequestSearchLinks::ListingMatchViewer &RequestSearchLinks::listingMatchViewer()
{
    return links().matchViewer;
}

void RequestSearchLinks::setMailingHandOver(MailingHandOver link)
{
    links().mailing = std::move(link);
}

const RequestSearchLinks::MailingHandOver &RequestSearchLinks::mailingHandOver()
{
    return links().mailing;
}

void RequestSearchLinks::setSendsList(RequestWindow link)
{
    links().sends = std::move(link);
}

const RequestSearchLinks::RequestWindow &RequestSearchLinks::sendsList()
{
    return links().sends;
}

void RequestSearchLinks::setAppointmentList(RequestWindow link)
{
    links().appointments = std::move(link);
}

const RequestSearchLinks::RequestWindow &RequestSearchLinks::appointmentList()
{
    return links().appointments;
}

void RequestSearchLinks::setAppointmentMaker(AppointmentMaker link)
{
    links().appointmentMaker = std::move(link);
}

const RequestSearchLinks::AppointmentMaker &RequestSearchLinks::appointmentMaker()
{
    return links().appointmentMaker;
}

void RequestSearchLinks::setSheetPrinter(SheetPrinter link)
{
    links().sheets = std::move(link);
}

const RequestSearchLinks::SheetPrinter &RequestSearchLinks::sheetPrinter()
{
    return links().sheets;
}

void RequestSearchLinks::setListingSearchCloser(ListingSearchCloser link)
{
    links().listingSearchCloser = std::move(link);
}

const RequestSearchLinks::ListingSearchCloser &RequestSearchLinks::listingSearchCloser()
{
    return links().listingSearchCloser;
}

} // namespace desk::requests
