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

#include <QPointer>

namespace desk::shell {

namespace {

using clients::ClientSearchLinks;
using clients::TFormRicercaClienti;
using requests::RequestSearchLinks;
using requests::TFormRicercaRichieste;

// Closes the form of the class when it is open; false when it stayed open.
template <typename Form> bool closeOpen()
{
    Form *form = common::findChildForm<Form>();
    return !form || form->close();
}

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
        closeOpen<TFormRicercaRichieste>();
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
    listings::ListingEditorLinks::setRequestMatchViewer(
        [](int listingId, const QString &caption) {
            TFormRicercaRichieste::showMatchView(listingId, caption, true);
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
        return closeOpen<TFormRicercaRichieste>() && closeOpen<requests::TFormInsVarRichieste>() &&
               closeListingSearch() && closeOpen<listings::TFormInsVarAnnunci>();
    });
    // The request editor's "Cerca Cliente", under the same rule as the listing editor's.
    requests::RequestEditorLinks::setClientPicker([] {
        QPointer<requests::TFormInsVarRichieste> editor =
            common::findChildForm<requests::TFormInsVarRichieste>();
        if (!editor)
            return;
        const int requestId = editor->requestId();
        common::openChildForm<TFormRicercaClienti>()->startPicking([editor, requestId](int id) {
            if (!editor || editor->requestId() != requestId)
                return;
            editor->loadClientList();
            editor->selectClient(id);
        });
    });
    // The listing editor's "Cerca Cliente": the pick goes to that editor only, and only while
    // it still shows the listing it showed when the picker opened.
    listings::ListingEditorLinks::setClientPicker([] {
        QPointer<listings::TFormInsVarAnnunci> editor =
            common::findChildForm<listings::TFormInsVarAnnunci>();
        if (!editor)
            return;
        const int listingId = editor->listingId();
        common::openChildForm<TFormRicercaClienti>()->startPicking([editor, listingId](int id) {
            if (!editor || editor->listingId() != listingId)
                return;
            editor->loadClientList();
            editor->selectClient(id);
        });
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
                   [] { TFormRicercaRichieste::openFullList()->EsportaClick(1, true); });
    wiring.connect(menu.elencoClienti,
                   [] { common::openChildForm<TFormRicercaClienti>()->EsportaClick(1, true); });
}

} // namespace desk::shell
