/*
 * Keeps the listing search's links to other windows in one function-local static record, with a
 * setter that replaces each link and a getter that returns a reference to the stored function. A
 * link never set stays an empty std::function, which callers can test before calling; setting a
 * link again replaces the earlier one.
 */
#include "desk/listings/ListingSearchLinks.h"

namespace desk::listings {

namespace {

struct Links {
    ListingSearchLinks::MailingHandOver mailing;
    ListingSearchLinks::SheetPrinter sheets;
    ListingSearchLinks::AppointmentMaker appointment;
    ListingSearchLinks::ListingWindow appointments;
    ListingSearchLinks::ListingWindow sends;
    ListingSearchLinks::ListingWindow request;
};

Links &links()
{
    // Made on first use, so a setter called before any getter still finds the record; it has no
    // locking, so all calls must stay on one thread.
    static Links installed;
    return installed;
}

} // namespace

void ListingSearchLinks::setMailingHandOver(MailingHandOver link)
{
    // Taken by value and moved in, so the caller's own function is not changed.
    links().mailing = std::move(link);
}

const ListingSearchLinks::MailingHandOver &ListingSearchLinks::mailingHandOver()
{
    // The reference stays valid for the whole run, but a later set replaces what it refers to.
    return links().mailing;
}

void ListingSearchLinks::setSheetPrinter(SheetPrinter link)
{
    links().sheets = std::move(link);
}

const ListingSearchLinks::SheetPrinter &ListingSearchLinks::sheetPrinter()
{
    return links().sheets;
}

void ListingSearchLinks::setAppointmentMaker(AppointmentMaker link)
{
    links().appointment = std::move(link);
}

const ListingSearchLinks::AppointmentMaker &ListingSearchLinks::appointmentMaker()
{
    return links().appointment;
}

void ListingSearchLinks::setAppointmentList(ListingWindow link)
{
    links().appointments = std::move(link);
}

const ListingSearchLinks::ListingWindow &ListingSearchLinks::appointmentList()
{
    return links().appointments;
}

void ListingSearchLinks::setSendsList(ListingWindow link)
{
    links().sends = std::move(link);
}

const ListingSearchLinks::ListingWindow &ListingSearchLinks::sendsList()
{
    return links().sends;
}

void ListingSearchLinks::setRequestFromListing(ListingWindow link)
{
    links().request = std::move(link);
}

const ListingSearchLinks::ListingWindow &ListingSearchLinks::requestFromListing()
{
    return links().request;
}

} // namespace desk::listings
