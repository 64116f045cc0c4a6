/*
 * Carries out the commands that cross from one window to another: editors opened on a record,
 * searches on the full list or on a match view, sending, sheets, options and the agenda. Most
 * methods open a child form through openChildForm and call one method of it; those that must not
 * create a window look it up with findChildForm and do nothing when none is open. Two templates
 * hold shared steps: pickClientFor binds a client pick to the editor that asked for it, and
 * showMatches sets up either search's match view in a fixed order.
 */
#include "desk/shell/ShellCommands.h"

#include "desk/shell/ListingsMenu.h"
#include "desk/shell/ReportsMenu.h"

#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/WindowPlacement.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/options/OptionsCommands.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/requests/TFormNuovaRichiestaDaApptsuAnnuncio.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "outbound/magazines/MagazineHandOver.h"
#include "outbound/messaging/MailingHandOver.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"
#include "outbound/support/TFormRichiestaAssistenza.h"

#include <QPointer>

namespace desk::shell {

namespace {

using common::SearchDefault;
using common::SearchKind;
using listings::TFormRicercaAnnunci;
using requests::TFormRicercaRichieste;

// An editor's "Cerca Cliente": the pick goes to that editor only, and only while it still
// shows the record it showed when the picker opened.
template <typename Editor> void pickClientFor(int (Editor::*recordId)() const)
{
    // QPointer becomes null when the editor is destroyed, so the pick callback can tell a closed
    // editor from a live one.
    QPointer<Editor> editor = common::findChildForm<Editor>();
    // With no editor of this kind open, no picker is opened.
    if (!editor)
        return;
    // The record shown now is remembered; for example, an editor on record 12 that has moved to
    // record 15 by the time of the pick ignores it.
    const int shown = (editor->*recordId)();
    common::openChildForm<clients::TFormRicercaClienti>()->startPicking(
        [editor, recordId, shown](int id) {
            // Either check failing drops the pick silently, leaving the editor as it is.
            if (!editor || (editor.data()->*recordId)() != shown)
                return;
            // The client list is reloaded before the selection, so selectClient chooses from the
            // list as it stands at pick time.
            editor->loadClientList();
            editor->selectClient(id);
        });
}

// The match view's steps, the same for both searches: the table shows the matches (closed,
// view set, filter cleared, opened) before the search opens, since a search's first showing
// opens its table; then the search's state, caption, sort and first row.
template <typename Search, typename Sort>
void showMatches(data::MemTable &table, int recordId, const QList<int> &ids, const QString &caption,
                 Sort sort)
{
    // The view is built from the record's id and the ids of its matches.
    table.showView(data::MemTableView::matchesOf(recordId, ids));
    Search *form = common::openChildForm<Search>();
    form->setDefaultItem(SearchDefault::GoToRecord);
    form->setWindowTitle(caption);
    form->setMatchView(recordId);
    // The sort is a callable because the two searches reapply their stored sort through
    // differently named grid handlers.
    sort(*form);
    // The first row is taken after the sort, so the cursor lands on the first row of the sorted
    // order.
    table.first();
}

} // namespace

// --- records ---------------------------------------------------------------------------

void ShellCommands::editListing(int listingId)
{
    // Same steps as the listing editor installed by installRecordOpeners: open the editor, then
    // load the record.
    common::openChildForm<listings::TFormInsVarAnnunci>()->editListing(listingId);
}

void ShellCommands::editClient(int clientId)
{
    common::openChildForm<clients::TFormInsVarClienti>()->editClient(clientId);
}

void ShellCommands::editRequest(int requestId)
{
    common::openChildForm<requests::TFormInsVarRichieste>()->editRequest(requestId);
}

void ShellCommands::pickClientForListing()
{
    // The member pointer names the getter whose value must stay unchanged for the pick to be
    // applied.
    pickClientFor<listings::TFormInsVarAnnunci>(&listings::TFormInsVarAnnunci::listingId);
}

void ShellCommands::pickClientForRequest()
{
    pickClientFor<requests::TFormInsVarRichieste>(&requests::TFormInsVarRichieste::requestId);
}

void ShellCommands::newRequestFromListing(int listingId)
{
    // The new-request form is opened and loaded with the listing the request starts from.
    common::openChildForm<requests::TFormNuovaRichiestaDaApptsuAnnuncio>()->loadListingForRequest(
        listingId);
}

// --- the searches ----------------------------------------------------------------------

void ShellCommands::openSearch(SearchKind kind, SearchDefault item)
{
    // Any kind other than Listings is treated as the request search.
    if (kind == SearchKind::Listings)
        openListingSearchFullList(item);
    else
        TFormRicercaRichieste::openFullList(item);
}

void ShellCommands::showMatchView(SearchKind kind, int recordId, const QList<int> &ids,
                                  const QString &caption)
{
    // The data module supplies the table each search shows; the view is set on it before the
    // search opens.
    data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule();
    if (kind == SearchKind::Listings)
        showMatches<TFormRicercaAnnunci>(
            module->memTableAnnunci(), recordId, ids, caption,
            [](TFormRicercaAnnunci &f) { f.DBGridAnnunciTitleClick(); });
    else
        showMatches<TFormRicercaRichieste>(
            module->memTableRichieste(), recordId, ids, caption,
            [](TFormRicercaRichieste &f) { f.DBGridRichiesteTitleClick(); });
}

void ShellCommands::showListingsOfClient(int clientId)
{
    // The namespace qualifier calls the free function of ListingsMenu; unqualified, the name would
    // resolve to this member and call itself.
    shell::showListingsOfClient(clientId);
}

void ShellCommands::showRequestsOfClient(int clientId)
{
    // The request search handles the client itself through its static method.
    TFormRicercaRichieste::showRequestsOfClient(clientId);
}

bool ShellCommands::isSearchOpen(SearchKind kind)
{
    // Only the existence of the window is checked, not its state.
    if (kind == SearchKind::Listings)
        return common::findChildForm<TFormRicercaAnnunci>() != nullptr;
    return common::findChildForm<TFormRicercaRichieste>() != nullptr;
}

void ShellCommands::reapplySearchSort(SearchKind kind)
{
    // Nothing happens when no search of that kind is open.
    if (kind == SearchKind::Listings) {
        if (auto *form = common::findChildForm<TFormRicercaAnnunci>())
            form->DBGridAnnunciTitleClick();
    } else if (auto *form = common::findChildForm<TFormRicercaRichieste>()) {
        form->DBGridRichiesteTitleClick();
    }
}

bool ShellCommands::closeSearch(SearchKind kind)
{
    // The result of closeChildForm is passed on unchanged.
    if (kind == SearchKind::Listings)
        return common::closeChildForm<TFormRicercaAnnunci>();
    return common::closeChildForm<TFormRicercaRichieste>();
}

bool ShellCommands::closeRecordWindows()
{
    // The && chain stops at the first close that returns false, so the windows after it stay open;
    // the order is request search, request editor, listing search, listing editor.
    return closeSearch(SearchKind::Requests) &&
           common::closeChildForm<requests::TFormInsVarRichieste>() &&
           closeSearch(SearchKind::Listings) &&
           common::closeChildForm<listings::TFormInsVarAnnunci>();
}

// --- the sending windows and the sheets ------------------------------------------------

void ShellCommands::handOverListingMailing(int listingId, const QList<int> &requestIds)
{
    // The mailing and magazine hand-overs pass straight to the outbound modules, ids unchanged.
    outbound::messaging::handOverListingMailing(listingId, requestIds);
}

void ShellCommands::handOverRequestMailing(int requestId, int clientId,
                                           const QList<int> &listingIds)
{
    outbound::messaging::handOverRequestMailing(requestId, clientId, listingIds);
}

bool ShellCommands::handOverListingsToMagazine(const QList<int> &listingIds)
{
    // The magazine hand-over's result is returned to the caller as is.
    return outbound::magazines::handOverListingsToMagazine(listingIds);
}

void ShellCommands::showSendsOfListing(int listingId)
{
    outbound::messaging::showSendsOfListing(listingId);
}

void ShellCommands::showSendsOfRequest(int requestId)
{
    outbound::messaging::showSendsOfRequest(requestId);
}

// Same steps as the menu's sheet items in wireReportsMenu, but with the caller's ids, where the
// menu passes an empty string.
void ShellCommands::printListingSheets(const QString &itemText, int sheetKind, const QString &ids)
{
    auto *form = common::openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
    form->setWindowTitle(listingSheetCaption(itemText));
    form->setSheetKind(sheetKind);
    form->printListingSheets(ids);
}

void ShellCommands::printRequestSheets(const QString &ids)
{
    // The request sheet form receives the caller's ids as the menu's handler passes an empty
    // string.
    common::openChildForm<outbound::sheets::TFormSelezioneRichiestePerScheda>()->printRequestSheets(
        ids);
}

void ShellCommands::openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                                const QString &gatewayPassword)
{
    // Numbers and gateway credentials pass through unchanged.
    outbound::messaging::openSmsForm(numbers, gatewayUser, gatewayPassword);
}

void ShellCommands::openSupportRequest()
{
    common::openChildForm<outbound::support::TFormRichiestaAssistenza>();
}

void ShellCommands::refreshSupportRequest()
{
    // Only an open support window is refreshed, by running its FormShow again; none is opened.
    if (auto *form = common::findChildForm<outbound::support::TFormRichiestaAssistenza>())
        form->FormShow();
}

void ShellCommands::openOptions(int page)
{
    // The page number has the meaning openOptions gives it, as with Opzioni's tag 0.
    options::OptionsCommands::openOptions(common::mainWindow(), page);
}

// --- the agenda ------------------------------------------------------------------------

void ShellCommands::prepareAppointment(std::optional<int> listingId, std::optional<int> requestId)
{
    // Either id may be absent: both, one or neither is set, and the new-appointment hint is shown
    // in every case.
    auto *agenda = common::openChildForm<agenda::TFormAppuntamenti>();
    if (listingId)
        agenda->setAppointmentListing(*listingId);
    if (requestId)
        agenda->setAppointmentRequest(*requestId);
    agenda->showNewAppointmentHint();
}

void ShellCommands::setAppointmentRequest(int requestId)
{
    // Only an open agenda has an appointment being prepared.
    if (auto *agenda = common::findChildForm<agenda::TFormAppuntamenti>())
        agenda->setAppointmentRequest(requestId);
}

void ShellCommands::showAgendaDay(const QDate &day)
{
    // The agenda is opened if needed and moved to the given day.
    common::openChildForm<agenda::TFormAppuntamenti>()->showDay(day);
}

void ShellCommands::listAppointmentsOfListing(int listingId)
{
    // The three appointment lists share one form type and differ only in the method that loads
    // them.
    common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfListing(listingId);
}

void ShellCommands::listAppointmentsOfRequest(int requestId)
{
    common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfRequest(requestId);
}

void ShellCommands::listAppointmentsOfClient(int clientId)
{
    common::openChildForm<agenda::TFormElencoAppuntamenti>()->listAppointmentsOfClient(clientId);
}

} // namespace desk::shell
