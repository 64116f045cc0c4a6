#pragma once

#include <QList>
#include <QStringList>

namespace outbound::messaging {

// The hand-overs of the searches to the windows of this folder, which the shell's window
// commands carry out (the searches cannot link this layer). Each opens the window through
// openChildForm and calls its operations in the order the window relies on.

// "Invia EMail/SMS" of the listing search: PrepareListingMailing; the window's own table
// shows the listing's matching requests (MailingForm::showRecords); DBGridRichiesteTitleClick
// with no column, first row, PreselectUnsentRequests. The searches' MemTableRichieste is left
// as it is.
void handOverListingMailing(int listingId, const QList<int> &matchingRequestIds);
// "Invia EMail/SMS" of the request search: the twin with the request's matching listings,
// PrepareRequestMailing(requestId, clientId) and PreselectUnsentListings.
void handOverRequestMailing(int requestId, int clientId, const QList<int> &matchingListingIds);

// "Mostra Invii già effettuati" of the two searches.
void showSendsOfListing(int listingId);
void showSendsOfRequest(int requestId);

// The client search's SMS through the gateway: the numbers already in their international
// form (platform::net::internationalSmsNumber), the gateway's user and password as typed.
void openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                 const QString &gatewayPassword);

} // namespace outbound::messaging
