/*
 * Runs the request search window over the data module's shared in-memory request table. The
 * constructor hands that table, the grid columns and the match settings to MemTableSearchWindow,
 * then wires buttons, menu items and the filter bar's signals to the commands below. Filtering
 * goes through table().setFilter with the bar's values, and sorting goes through the grid's title
 * click. The openers create the window, set its mode, open the table, then apply the filter and
 * the sort, in that order. Saves of clients, listings or requests arrive through the receiver
 * callbacks, which reload the bar's lists or close the window.
 */
#include "desk/requests/TFormRicercaRichieste.h"

#include "desk/requests/RequestFilterBar.h"
#include "desk/requests/RequestSearchStore.h"

#include "desk/clients/TFormRicercaClienti.h"

#include "desk/searches/AutoFormOption.h"
#include "desk/searches/SearchGrid.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include <QMenu>
#include <QPointer>

#include <stdexcept>

namespace desk::requests {

using common::guarded;
using common::MessageIcon;
using Needs = searches::SearchWindow::Needs;
using common::prompter;
using common::Reply;
using searches::SearchGrid;

namespace {

// The grid's columns, in order, with their widths (0: the default).
const QList<SearchGrid::Column> &gridColumns()
{
    // Each entry pairs a field name of the table with a width; a width of 0 leaves the grid's
    // default width. The list is built on the first call and kept afterwards.
    static const QList<SearchGrid::Column> columns = {{"CLIENTE", 150},
                                                      {"N_INCROCI", 0},
                                                      {"N_INVII", 0},
                                                      {"DATA_ULT_INVIO", 120},
                                                      {"TIPOLOGIE_ANNUNCIO", 250},
                                                      {"TIPOLOGIE_IMMOBILE", 250},
                                                      {"COMUNI", 250},
                                                      {"LOCALITA", 150},
                                                      {"PREZZO_MIN", 0},
                                                      {"PREZZO_MAX", 0},
                                                      {"MQ_MIN", 0},
                                                      {"MQ_MAX", 0},
                                                      {"NR_LOCALI_MIN", 0},
                                                      {"NR_LOCALI_MAX", 0},
                                                      {"NR_SERVIZI_MIN", 0},
                                                      {"NR_SERVIZI_MAX", 0},
                                                      {"NR_CAMERE_MIN", 0},
                                                      {"NR_CAMERE_MAX", 0},
                                                      {"BOX_AUTO", 0},
                                                      {"BALCONE", 0},
                                                      {"TERRAZZO", 0},
                                                      {"CANTINA", 0},
                                                      {"GIARDINO", 0},
                                                      {"CONDIZIONI", 0},
                                                      {"ASCENSORE", 0},
                                                      {"CONDIZIONATORE", 0},
                                                      {"FONTE", 150},
                                                      {"DATA_ULT_MODIFICA", 0}};
    return columns;
}

// Looks the module up through the main window services on every call. A null module throws
// std::logic_error, and the constructor calls this while building its base, so no window is made
// without it.
desk::data::TDataModuleQueryComposte &dataModule()
{
    desk::data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule();
    if (!module)
        throw std::logic_error("the request search needs the data module");
    return *module;
}

// The matches of a request are listings; their view is named after the request's client.
searches::MemTableSearchWindow::Matches requestMatches()
{
    // These are the settings MemTableSearchWindow uses: the kind of view opened by Mostra Incroci,
    // the message for a row whose N_INCROCI is 0, and a caption prefix. The current row's CLIENTE
    // value is appended to that prefix.
    return {common::SearchKind::Listings,
            QStringLiteral("Nessun annuncio si incrocia con la richiesta corrente"),
            QStringLiteral("Elenco Annunci incrociati su Richiesta "), "CLIENTE"};
}

} // namespace

// The table is passed by reference, so the grid shows the data module's own rows and current
// record, not a copy.
TFormRicercaRichieste::TFormRicercaRichieste(QWidget *parent)
    : MemTableSearchWindow(QStringLiteral("FormRicercaRichieste"), Placement::SizeAndPosition,
                           QStringLiteral("Ricerca Richieste"), QStringLiteral("Richieste"),
                           dataModule().memTableRichieste(), requestMatches(), parent)
{
    // The bar exists before setUpWindow, which receives it together with the grid, the popup menu
    // and this search's auto-form option value.
    m_filterBar = new RequestFilterBar(this);
    setUpWindow(m_filterBar, createGrid(QStringLiteral("DBGridRichieste"), gridColumns()),
                m_menu.menu, searches::AutoFormOption::kRequestSearch);
    addButtons();
    connectMenu();
    // These are the two actions that setDefaultItem chooses between; the openers pick one of them
    // as the popup menu's default.
    setDefaultItems(m_menu.vaiAllaRichiesta, m_menu.nuovoAppuntamento);

    // The bar's three signals reach the same public handlers that other forms call, each one
    // wrapped by guarded.
    connect(m_filterBar, &RequestFilterBar::filterChanged, this,
            guarded([this] { FiltroChange(); }));
    connect(m_filterBar, &RequestFilterBar::clearRequested, this,
            guarded([this] { ButtonAzzeraFiltriClick(); }));
    connect(m_filterBar, &RequestFilterBar::pickClientRequested, this,
            guarded([this] { ButtonCercaClienteClick(); }));
    // Sets the buttons for a table that may not be open yet. Later changes to the shown rows
    // update them again through the follower the base constructor installs.
    updateButtons();
}

TFormRicercaRichieste::~TFormRicercaRichieste() = default;

void TFormRicercaRichieste::addButtons()
{
    // Nuova Richiesta passes Needs::Nothing because it opens the editor with ID 0 and uses no row;
    // the other two act on currentId().
    addButton("ButtonRichiesta", QStringLiteral("Vai alla Richiesta"), [this] { openRequest(); });
    addButton("ButtonNuovaRichiesta", QStringLiteral("Nuova Richiesta"), Needs::Nothing,
              [this] { newRequest(); });
    addButton("ButtonEliminaRichiesta", QStringLiteral("Elimina Richiesta"),
              [this] { deleteRequest(); });
    // Adds the match, client, mail and appointment buttons that MemTableSearchWindow shares among
    // searches.
    addMatchButtons();
}

void TFormRicercaRichieste::connectMenu()
{
    const RequestSearchMenu &m = m_menu;
    // These row items go to the base class's handlers; showSends, showAppointments and
    // newAppointment are overridden below.
    onRowItems({m.mostraIncroci, m.vaiAlCliente, m.inviaEmail, m.mostraInvii, m.mostraAppuntamenti,
                m.nuovoAppuntamento});
    onItem(m.vaiAllaRichiesta, [this] { openRequest(); });
    onItem(m.nuovaRichiesta, Needs::Nothing, [this] { newRequest(); });
    onItem(m.eliminaRichiesta, [this] { deleteRequest(); });
    // Both sheet items state Needs::Nothing themselves. Their parent Stampa Scheda action needs a
    // row (needRow below), and printSheets also returns when there is no current ID.
    onItem(m.richiestaCorrente, Needs::Nothing, [this] { printSheets(Rows::Current); });
    onItem(m.tutteLeRichieste, Needs::Nothing, [this] { printSheets(Rows::AllShown); });
    // This is checked each time the submenu opens. Tutte le Richieste is enabled only with two or
    // more shown rows; with exactly one, it would print the same sheet as Richiesta Corrente.
    connect(m.stampaScheda, &QMenu::aboutToShow, this,
            [this] { m_menu.tutteLeRichieste->setEnabled(table().visibleCount() > 1); });
    needRow({m.stampaScheda->menuAction(), m.esportaHtml});
    onExportItems(m.exports);
}

// --- the openers -----------------------------------------------------------------------

TFormRicercaRichieste *TFormRicercaRichieste::openFullList(common::SearchDefault item)
{
    // The order matters. The view is reset and the mode set before open(); then the bar's filter
    // and the stored sort are applied to the opened rows; finally first() makes the top sorted row
    // current.
    auto *search = common::openChildForm<TFormRicercaRichieste>();
    search->setDefaultItem(item);
    desk::data::MemTable &table = search->table();
    table.resetToFullList();
    search->setWindowTitle(QStringLiteral("Elenco Richieste"));
    search->setFullList();
    table.open();
    search->FiltroChange();
    // With no column, the current sort is applied again to the freshly opened rows.
    search->DBGridRichiesteTitleClick();
    table.first();
    return search;
}

TFormRicercaRichieste *TFormRicercaRichieste::showRequestsOfClient(int clientId)
{
    // Through the full list, so that a match view left open never hides the client's rows.
    TFormRicercaRichieste *search = openFullList();
    // Reloading first means a client whose requests were saved after the bar's last load can still
    // be selected in the client list.
    search->refreshRequestSearch();
    search->m_filterBar->clear();
    // chooseClient only sets the bar's choice, so FiltroChange follows. Its result is ignored
    // here: a client without requests just shows no rows, with no message as clientPicked would
    // give.
    search->chooseClient(clientId);
    search->FiltroChange();
    search->DBGridRichiesteTitleClick();
    search->table().first();
    return search;
}

// --- showing ---------------------------------------------------------------------------

void TFormRicercaRichieste::loadAtFirstShowing()
{
    // The openers open the table; the showing only prepares the bar (and the lock).
    RequestSearchStore store(common::mainWindowServices().database());
    // The bar's lists are read once, at the first showing; refreshRequestSearch reloads them
    // later.
    m_filterBar->setClients(store.clients());
    m_filterBar->setTowns(store.towns());
}

// --- what other forms call -------------------------------------------------------------

void TFormRicercaRichieste::refreshRequestSearch()
{
    // Each call makes a fresh store over the main window's database.
    RequestSearchStore store(common::mainWindowServices().database());
    m_filterBar->setTowns(store.towns());
    m_filterBar->setClients(store.clients());
    updateButtons();
}

// The saved request's ID is not needed, because every save reloads the same lists.
void TFormRicercaRichieste::requestSaved(int)
{
    refreshRequestSearch();
}

void TFormRicercaRichieste::FiltroChange()
{
    // RequestSearchFilter::build turns the bar's values into the table's in-memory filter. The
    // buttons are updated at once here, and again by the deferred follower once the shown rows
    // settle.
    table().setFilter(RequestSearchFilter::build(m_filterBar->values()));
    updateButtons();
}

void TFormRicercaRichieste::ButtonAzzeraFiltriClick()
{
    m_filterBar->clear();
    FiltroChange();
}

void TFormRicercaRichieste::DBGridRichiesteTitleClick(int column)
{
    // The default -1 reaches titleClick unchanged, which applies the sort already chosen.
    grid()->titleClick(column);
}

bool TFormRicercaRichieste::selectClient(int clientId)
{
    return m_filterBar->selectClient(clientId);
}

bool TFormRicercaRichieste::chooseClient(int clientId)
{
    // This succeeds when the bar's client list, loaded from store.clients(), already holds the
    // client.
    if (selectClient(clientId))
        return true;
    // Otherwise the bar adds the client under the text from clientText, which opens its own
    // read-only transaction.
    m_filterBar->chooseClient(clientId, clientText(clientId));
    return false;
}

void TFormRicercaRichieste::clientPicked(int clientId)
{
    // The reload comes first so that a client given requests since the last load is found in the
    // list.
    refreshRequestSearch();
    const bool hasRequests = chooseClient(clientId);
    // The filter is applied before the message, so the empty grid is already showing when the
    // error appears.
    FiltroChange();
    if (!hasRequests)
        prompter().error(windowTitle(), QStringLiteral("Nessuna richiesta per il cliente scelto"));
}

void TFormRicercaRichieste::clientSaved(const common::ClientSaveNotice &)
{
    // A saved client can change the names in the bar's list; the notice's details are not used.
    refreshRequestSearch();
}

void TFormRicercaRichieste::listingSaved(int)
{
    // The match columns count the listing as it was.
    close();
}

// --- commands --------------------------------------------------------------------------

void TFormRicercaRichieste::openRequest()
{
    // An ID of 0 means the table is closed or has no current row, and opens nothing.
    if (const int id = currentId())
        common::windowCommands().editRequest(id);
}

void TFormRicercaRichieste::newRequest()
{
    // ID 0 asks the request editor for a new request.
    common::windowCommands().editRequest(0);
}

void TFormRicercaRichieste::deleteRequest()
{
    const int id = currentId();
    if (!id)
        return;
    // No is the default reply, so pressing Enter keeps the request.
    if (!prompter().askYesNo(windowTitle(),
                             QStringLiteral("Conferma l'eliminazione della richiesta corrente?\r\r"
                                            "ATTENZIONE! L'eliminazione è IRREVERSIBILE!"),
                             Reply::No, MessageIcon::Warning))
        return;
    // The row is deleted in the database first, then removed from the in-memory table, so the grid
    // loses it without reloading the table.
    RequestSearchStore(common::mainWindowServices().database()).deleteRequest(id);
    table().removeRecord(id);
    refreshRequestSearch();
    // The listings' match columns count the request: recomputed at their next opening.
    common::windowCommands().closeSearch(common::SearchKind::Listings);
    dataModule().memTableAnnunci().close();
}

void TFormRicercaRichieste::handOverMatches(int row)
{
    // The listing search closes as the sending window opens.
    common::windowCommands().closeSearch(common::SearchKind::Listings);
    // The request ID comes from the row that mailMatches checked. The client comes from the
    // current row, which is the same row, since currentRowWithMatches returns currentRow().
    common::windowCommands().handOverRequestMailing(
        table().recordId(row), currentValue("ID_CLIENTE").toInt(), table().matchIds(row));
}

void TFormRicercaRichieste::showSends()
{
    // Does nothing when there is no current request.
    const int id = currentId();
    if (id)
        common::windowCommands().showSendsOfRequest(id);
}

void TFormRicercaRichieste::showAppointments()
{
    const int id = currentId();
    if (id)
        common::windowCommands().listAppointmentsOfRequest(id);
}

void TFormRicercaRichieste::newAppointment()
{
    // Without a current request, no appointment is prepared.
    const int id = currentId();
    if (!id)
        return;
    // A match view links the listing it shows the matches of, or none for a listing not
    // saved yet; the full list leaves the agenda's listing as it is.
    common::windowCommands().prepareAppointment(
        isFullList() ? std::nullopt : std::optional<int>(matchListing()), id);
}

void TFormRicercaRichieste::ButtonCercaClienteClick()
{
    // The QPointer turns null if this search is destroyed before a client is picked, and the
    // callback then does nothing.
    QPointer<TFormRicercaRichieste> self(this);
    clients::TFormRicercaClienti *picker = common::openChildForm<clients::TFormRicercaClienti>();
    picker->startPicking([self](int clientId) {
        if (self)
            self->clientPicked(clientId);
    });
}

void TFormRicercaRichieste::printSheets(Rows rows)
{
    const int id = currentId();
    if (!id)
        return;
    // Both branches need a current ID, even the one for all shown rows.
    if (rows == Rows::Current) {
        // The single request's ID is sent as text, the same form shownIds() uses for the
        // comma-joined list of the shown rows.
        common::windowCommands().printRequestSheets(QString::number(id));
        return;
    }
    // The rows as filtered and sorted; the current row stays where it is.
    common::windowCommands().printRequestSheets(shownIds());
}

} // namespace desk::requests
