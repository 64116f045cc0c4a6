#include "desk/shell/SearchesMenu.h"

#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/clients/ClientSearchLinks.h"
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/ListingEditorLinks.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/requests/RequestSearchLinks.h"
#include "desk/requests/TFormRicercaRichieste.h"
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
    RequestSearchLinks::setAppointmentList([](int id) {
        common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfRequest(id);
    });
    outbound::messaging::SearchLinks::setRequestSearch(
        {[] { return common::findChildForm<TFormRicercaRichieste>() != nullptr; },
         [] {
             if (auto *search = common::findChildForm<TFormRicercaRichieste>())
                 search->DBGridRichiesteTitleClick();
         }});
    // The listing editor's "Mostra Incroci": it opens the table itself afterwards.
    listings::ListingEditorLinks::setRequestMatchViewer([](int listingId) {
        TFormRicercaRichieste::showMatchView(
            listingId, QStringLiteral("Elenco Richieste incrociati su Annuncio"), false);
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
    ClientSearchLinks::setFormsCloser([] {
        return closeOpen<TFormRicercaRichieste>() && closeOpen<listings::TFormInsVarAnnunci>();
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
