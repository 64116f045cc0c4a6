#include "desk/shell/SearchesMenu.h"

#include "desk/agenda/AgendaOpeners.h"
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/clients/ClientSearchLinks.h"
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/ListingEditorLinks.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/requests/RequestEditorLinks.h"
#include "desk/requests/RequestFromListingLinks.h"
#include "desk/requests/RequestSearchLinks.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/ListingsMenu.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/SearchLinks.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"
#include "platform/export/ExportFormat.h"

#include <QPointer>

namespace desk::shell {

namespace {

using clients::ClientSearchLinks;
using clients::TFormRicercaClienti;
using requests::RequestSearchLinks;
using requests::TFormRicercaRichieste;

constexpr int kHtml = int(platform::gridexport::ExportFormat::Html);

void installRequestSearchLinks()
{
    RequestSearchLinks::setMailingHandOver(outbound::messaging::handOverRequestMailing);
    RequestSearchLinks::setSendsList(outbound::messaging::showSendsOfRequest);
    RequestSearchLinks::setSheetPrinter([](const QString &ids) {
        common::openChildForm<outbound::sheets::TFormSelezioneRichiestePerScheda>()
            ->printRequestSheets(ids);
    });
    RequestSearchLinks::setListingMatchViewer(&showListingMatchView);
    RequestSearchLinks::setListingSearchCloser([] { closeListingSearch(); });
    RequestSearchLinks::setAppointmentMaker([](int requestId, int listingId) {
        agenda::AgendaOpeners::prepareNewAppointment(listingId, requestId);
    });
    // After the request made from a listing appointment is stored, both searches' rows are
    // out of date.
    requests::RequestFromListingLinks::setSearchCloser([] {
        closeListingSearch();
        common::closeChildForm<TFormRicercaRichieste>();
    });
    RequestSearchLinks::setAppointmentList([](int id) {
        common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfRequest(id);
    });
    outbound::messaging::SearchLinks::setRequestSearch(
        {[] { return common::findChildForm<TFormRicercaRichieste>() != nullptr; },
         [] {
             if (auto *search = common::findChildForm<TFormRicercaRichieste>())
                 search->DBGridRichiesteTitleClick();
         }});
    // "Mostra Incroci" of the listing editor and of the listing search: the caller has set the
    // table's view; the search opens it (opening an open table does nothing).
    listings::ListingEditorLinks::setRequestMatchViewer([](int listingId, const QString &caption) {
        TFormRicercaRichieste::showMatchView(listingId, caption);
    });
}

// An editor's "Cerca Cliente": the client search in pick mode. The pick goes to that editor
// only, and only while it still shows the record it showed when the picker opened.
template <typename Editor> void pickClientFor(int (Editor::*recordId)() const)
{
    QPointer<Editor> editor = common::findChildForm<Editor>();
    if (!editor)
        return;
    const int shown = (editor->*recordId)();
    common::openChildForm<TFormRicercaClienti>()->startPicking([editor, recordId, shown](int id) {
        if (!editor || (editor.data()->*recordId)() != shown)
            return;
        editor->loadClientList();
        editor->selectClient(id);
    });
}

void installClientSearchLinks()
{
    ClientSearchLinks::setRequestsOfClient(
        [](int id) { TFormRicercaRichieste::showRequestsOfClient(id); });
    ClientSearchLinks::setAppointmentsOfClient([](int id) {
        common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfClient(id);
    });
    ClientSearchLinks::setSmsForm(outbound::messaging::openSmsForm);
    ClientSearchLinks::setListingsOfClient([](int id) { showListingsOfClient(id); });
    ClientSearchLinks::setFormsCloser([] {
        return common::closeChildForm<TFormRicercaRichieste>() &&
               common::closeChildForm<requests::TFormInsVarRichieste>() && closeListingSearch() &&
               common::closeChildForm<listings::TFormInsVarAnnunci>();
    });
    listings::ListingEditorLinks::setClientPicker([] {
        pickClientFor<listings::TFormInsVarAnnunci>(&listings::TFormInsVarAnnunci::listingId);
    });
    requests::RequestEditorLinks::setClientPicker([] {
        pickClientFor<requests::TFormInsVarRichieste>(&requests::TFormInsVarRichieste::requestId);
    });
}

} // namespace

void wireSearchesMenu(MenuWiring &wiring, const MainMenu &menu)
{
    installRequestSearchLinks();
    installClientSearchLinks();
    wiring.connect(menu.ricercaRichieste, [] { TFormRicercaRichieste::openFullList(); });
    wiring.connect(menu.ricercaClienti, [] { common::openChildForm<TFormRicercaClienti>(); });
    wiring.connect(menu.elencoRichieste,
                   [] { TFormRicercaRichieste::openFullList()->EsportaClick(kHtml, true); });
    wiring.connect(menu.elencoClienti,
                   [] { common::openChildForm<TFormRicercaClienti>()->EsportaClick(kHtml, true); });
}

} // namespace desk::shell
