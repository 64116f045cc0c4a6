#include "desk/shell/ListingsMenu.h"

#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "desk/shell/ReportsMenu.h"

#include "desk/agenda/AgendaOpeners.h"
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingSearchLinks.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/requests/RequestEditorLinks.h"
#include "desk/requests/RequestFromListingLinks.h"
#include "desk/requests/TFormNuovaRichiestaDaApptsuAnnuncio.h"
#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/SearchLinks.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"

namespace desk::shell {

using listings::ListingSearchLinks;
using listings::TFormRicercaAnnunci;

void openListingSearchFullList()
{
    const TFormRicercaAnnunci *open = common::findChildForm<TFormRicercaAnnunci>();
    const bool showedFullList = open && open->isFullList();
    TFormRicercaAnnunci *form = common::openChildForm<TFormRicercaAnnunci>();
    form->makeVaiAllAnnuncioDefault();
    if (showedFullList)
        return;
    data::MemTable &table = data::DataModuleQueryComposte()->memTableAnnunci();
    table.resetToFullList();
    table.clearFilter();
    form->setWindowTitle(QStringLiteral("Elenco Annunci"));
    form->setFullList();
    table.open();
    form->ButtonFiltraClick();
    form->DBGridAnnunciTitleClick();
    table.first();
}

void printListingList()
{
    openListingSearchFullList();
    if (auto *form = common::findChildForm<TFormRicercaAnnunci>())
        form->EsportaClick(int(platform::gridexport::ExportFormat::Html), true);
}

void showListingMatchView(int requestId, const QString &caption)
{
    TFormRicercaAnnunci *form = common::openChildForm<TFormRicercaAnnunci>();
    form->makeVaiAllAnnuncioDefault();
    form->setWindowTitle(caption);
    form->setMatchView(requestId);
    data::MemTable &table = data::DataModuleQueryComposte()->memTableAnnunci();
    table.open();
    form->DBGridAnnunciTitleClick();
    table.first();
}

void showListingsOfClient(int clientId)
{
    // Through the full list, so that a match view left open never hides the client's rows.
    openListingSearchFullList();
    common::findChildForm<TFormRicercaAnnunci>()->showClient(clientId);
}

bool closeListingSearch()
{
    return common::closeChildForm<TFormRicercaAnnunci>();
}

void installListingSearchLinks()
{
    ListingSearchLinks::setMailingHandOver(&outbound::messaging::handOverListingMailing);
    ListingSearchLinks::setSendsList(&outbound::messaging::showSendsOfListing);
    ListingSearchLinks::setSheetPrinter(
        [](const QString &itemText, int sheetKind, const QString &ids) {
            auto *form = common::openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
            form->setWindowTitle(listingSheetCaption(itemText));
            form->setSheetKind(sheetKind);
            form->printListingSheets(ids);
        });
    // "Mostra Incroci" and "Trova Veloce" of the request editor.
    requests::RequestEditorLinks::setListingMatchViewer(&showListingMatchView);
    ListingSearchLinks::setAppointmentMaker(&agenda::AgendaOpeners::prepareNewAppointment);
    ListingSearchLinks::setRequestFromListing([](int listingId) {
        common::openChildForm<requests::TFormNuovaRichiestaDaApptsuAnnuncio>()
            ->loadListingForRequest(listingId);
    });
    ListingSearchLinks::setAppointmentList([](int listingId) {
        common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfListing(
            listingId);
    });
    outbound::messaging::SearchLinks::setListingSearch(
        {[] { return common::findChildForm<TFormRicercaAnnunci>() != nullptr; },
         [] {
             if (auto *form = common::findChildForm<TFormRicercaAnnunci>())
                 form->DBGridAnnunciTitleClick();
         }});
}

void wireListingsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    installListingSearchLinks();
    wiring.connect(menu.ricercaAnnunci, [] { openListingSearchFullList(); });
    wiring.connect(menu.elencoAnnunci, [] { printListingList(); });
}

} // namespace desk::shell
