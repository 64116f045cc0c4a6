/*
 * Keeps the client search's installed callbacks in one function-local static Links that every
 * setter and getter reaches through links(). Each setter replaces the callback held before; each
 * getter returns a reference to the stored std::function, which stays empty until its setter runs,
 * so callers must test it before calling.
 */
#include "desk/clients/ClientSearchLinks.h"

#include <utility>

namespace desk::clients {

namespace {

struct Links {
    ClientSearchLinks::ClientWindow listings;
    ClientSearchLinks::ClientWindow requests;
    ClientSearchLinks::ClientWindow appointments;
    ClientSearchLinks::SmsForm sms;
    ClientSearchLinks::FormsCloser closer;
};

Links &links()
{
    // Built on first use, so a getter called before any setter finds empty std::function values.
    static Links installed;
    return installed;
}

} // namespace

void ClientSearchLinks::setListingsOfClient(ClientWindow link)
{
    links().listings = std::move(link);
}

const ClientSearchLinks::ClientWindow &ClientSearchLinks::listingsOfClient()
{
    // The reference stays valid, but a later setListingsOfClient replaces the function it refers
    // to.
    return links().listings;
}

void ClientSearchLinks::setRequestsOfClient(ClientWindow link)
{
    links().requests = std::move(link);
}

const ClientSearchLinks::ClientWindow &ClientSearchLinks::requestsOfClient()
{
    return links().requests;
}

void ClientSearchLinks::setAppointmentsOfClient(ClientWindow link)
{
    links().appointments = std::move(link);
}

const ClientSearchLinks::ClientWindow &ClientSearchLinks::appointmentsOfClient()
{
    return links().appointments;
}

void ClientSearchLinks::setSmsForm(SmsForm link)
{
    links().sms = std::move(link);
}

const ClientSearchLinks::SmsForm &ClientSearchLinks::smsForm()
{
    return links().sms;
}

void ClientSearchLinks::setFormsCloser(FormsCloser link)
{
    links().closer = std::move(link);
}

const ClientSearchLinks::FormsCloser &ClientSearchLinks::formsCloser()
{
    return links().closer;
}

} // namespace desk::clients
