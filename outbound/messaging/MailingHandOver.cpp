/*
 * Opens the mailing, sends-list and SMS windows for the searches and gives each its data before
 * the user sees it. The two mailing hand-overs set up the window's listing or request first, then
 * load the given records, sort them, make the first row current and finally preselect the rows not
 * yet sent to. The preselection therefore runs on rows already loaded and sorted.
 */
#include "outbound/messaging/MailingHandOver.h"

#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"
#include "outbound/messaging/TFormElencoInviidaRichiesta.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/OpenChildForm.h"

namespace outbound::messaging {

void handOverListingMailing(int listingId, const QList<int> &matchingRequestIds)
{
    auto *form = desk::common::openChildForm<TFormInvioEmaildaAnnuncio>();
    form->PrepareListingMailing(listingId);
    // The rows come from the caller's list of matches and are not searched again.
    form->showRecords(matchingRequestIds);
    // With no column this applies the grid's sort without changing it, so the rows are in the
    // window's order before one is made current.
    form->DBGridRichiesteTitleClick();
    form->firstRow();
    form->PreselectUnsentRequests();
}

void handOverRequestMailing(int requestId, int clientId, const QList<int> &matchingListingIds)
{
    auto *form = desk::common::openChildForm<TFormInvioEmaildaRichiesta>();
    form->PrepareRequestMailing(requestId, clientId);
    form->showRecords(matchingListingIds);
    form->DBGridAnnunciTitleClick();
    form->firstRow();
    form->PreselectUnsentListings();
}

void showSendsOfListing(int listingId)
{
    desk::common::openChildForm<TFormElencoInviidaAnnuncio>()->ListSendsOfListing(listingId);
}

void showSendsOfRequest(int requestId)
{
    desk::common::openChildForm<TFormElencoInviidaRichiesta>()->ListSendsOfRequest(requestId);
}

void openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                 const QString &gatewayPassword)
{
    auto *form = desk::common::openChildForm<TFormInvioSMS>();
    form->setGatewayUser(gatewayUser);
    form->setGatewayPassword(gatewayPassword);
    // Clearing first means the window lists only the numbers passed in.
    form->clearRecipients();
    for (const QString &number : numbers)
        form->addRecipient(number);
}

} // namespace outbound::messaging
