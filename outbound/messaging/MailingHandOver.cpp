#include "outbound/messaging/MailingHandOver.h"

#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"
#include "outbound/messaging/TFormElencoInviidaRichiesta.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

namespace outbound::messaging {

void handOverListingMailing(int listingId, const QList<int> &matchingRequestIds)
{
    desk::data::MemTable &requests = desk::data::DataModuleQueryComposte()->memTableRichieste();
    requests.showView(desk::data::MemTableView::matchesOf(listingId, matchingRequestIds));
    auto *form = desk::common::openChildForm<TFormInvioEmaildaAnnuncio>();
    form->PrepareListingMailing(listingId);
    form->DBGridRichiesteTitleClick();
    requests.first();
    form->PreselectUnsentRequests();
}

void handOverRequestMailing(int requestId, int clientId, const QList<int> &matchingListingIds)
{
    desk::data::MemTable &listings = desk::data::DataModuleQueryComposte()->memTableAnnunci();
    listings.showView(desk::data::MemTableView::matchesOf(requestId, matchingListingIds));
    auto *form = desk::common::openChildForm<TFormInvioEmaildaRichiesta>();
    form->PrepareRequestMailing(requestId, clientId);
    form->DBGridAnnunciTitleClick();
    listings.first();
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
    form->clearRecipients();
    for (const QString &number : numbers)
        form->addRecipient(number);
}

} // namespace outbound::messaging
