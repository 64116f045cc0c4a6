#pragma once

#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/RequestSaveReceiver.h"
#include "desk/common/RequestSaveReceivers.h"
#include "desk/common/WindowCommands.h"
#include "desk/requests/RequestSearchMenu.h"
#include "desk/searches/MemTableSearchWindow.h"

namespace desk::requests {

class RequestFilterBar;

// The request search (object name "FormRicercaRichieste"): the rows of the data module's
// MemTableRichieste in DBGridRichieste, narrowed in memory by the filter bar PanelTop, with
// the commands on the current row (open, new, delete, matches, client, sending, sends, sheets,
// appointments, export).
//
// Two modes (MemTableSearchWindow), set by the openers: the full list (openFullList()), and
// the match view of one listing (WindowCommands::showMatchView()), where the table holds only
// that listing's matching requests. The search never reads its rows itself, and its showing
// does not open the table: every opener sets the table's view, opens it, then calls
// DBGridRichiesteTitleClick() with no column.
//
// It follows client saves (ClientSaveReceivers, role RequestSearch: RefreshRequestSearch) and
// listing saves (ListingSaveReceivers, role RequestSearch: it closes, since its match columns
// are out of date) and request saves (RequestSaveReceivers, role RequestSearch:
// RefreshRequestSearch). The data module must exist.
class TFormRicercaRichieste : public searches::MemTableSearchWindow,
                              public common::ClientSaveReceiver,
                              public common::ListingSaveReceiver,
                              public common::RequestSaveReceiver {
    Q_OBJECT

public:
    explicit TFormRicercaRichieste(QWidget *parent = nullptr);
    ~TFormRicercaRichieste() override;

    // --- the openers ---
    // Richieste → Ricerca: the full list with the filter bar applied, sorted as stored;
    // `item` becomes the menu's default item.
    static TFormRicercaRichieste *
    openFullList(common::SearchDefault item = common::SearchDefault::GoToRecord);
    // The client search's "Vai alle Richieste": the full list, its filter bar emptied, then
    // filtered by the client.
    static TFormRicercaRichieste *showRequestsOfClient(int clientId);

    // --- what other forms call ---
    // Reloads the client and town lists (their choice is lost; the filter applied stays) and
    // updates the buttons.
    void refreshRequestSearch();
    // Builds the filter from the bar and applies it to the table.
    void FiltroChange();
    // Empties the bar and applies it.
    void ButtonAzzeraFiltriClick();
    // A title click on `column` turns the sort; no column (-1) applies the current sort again.
    void DBGridRichiesteTitleClick(int column = -1);
    // The client search's pick: that client becomes the choice (added to the client list when
    // it has no request, so that the list shows none, and said) and the filter is applied.
    void clientPicked(int clientId);
    // The client list's item of that client becomes the choice, without applying the filter.
    bool selectClient(int clientId);

    // The listing whose matches the match view shows (a listing not saved yet, from its
    // editor's "Mostra Incroci", has the ID 0).
    int matchListing() const { return matchRecord(); }

    // --- commands ---
    void openRequest();
    void newRequest();
    void deleteRequest();
    void showSends() override;
    void showAppointments() override;
    void newAppointment() override;
    // "Cerca Cliente": the client search in pick mode, delivering to this search only.
    void ButtonCercaClienteClick();
    // The sheet sub-items: the sheet of the current request or of every request shown.
    void printSheets(Rows rows);

    void clientSaved(const common::ClientSaveNotice &notice) override;
    void listingSaved(int listingId) override;
    void requestSaved(int requestId) override;

    RequestFilterBar *filterBar() const { return m_filterBar; }
    const RequestSearchMenu &menu() const { return m_menu; }

protected:
    void loadAtFirstShowing() override;
    void handOverMatches(int row) override;

private:
    void addButtons();
    void connectMenu();
    // The client becomes the bar's choice, added under its name when the list lacks it
    // (the filter is then by that client all the same); false when it was added.
    bool chooseClient(int clientId);

    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::RequestSearch, this};
    common::ListingSaveReceivers::Registration m_listingSaves{
        common::ListingSaveReceiver::Role::RequestSearch, this};
    common::RequestSaveReceivers::Registration m_requestSaves{
        common::RequestSaveReceiver::Role::RequestSearch, this};

    RequestFilterBar *m_filterBar = nullptr;
    RequestSearchMenu m_menu{this};
};

} // namespace desk::requests
