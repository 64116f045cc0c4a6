#pragma once

#include "desk/common/ChildForm.h"
#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/RequestSaveReceiver.h"
#include "desk/common/RequestSaveReceivers.h"
#include "desk/common/WindowCommands.h"
#include "desk/requests/RequestSearchMenu.h"
#include "desk/searches/SearchBottomPanel.h"

class QPushButton;

namespace desk::data {
class MemTable;
}

namespace desk::searches {
class RecordNavigator;
class SearchGrid;
class SearchLockButton;
} // namespace desk::searches

namespace desk::requests {

class RequestFilterBar;

// The request search (object name "FormRicercaRichieste"): the rows of the data module's
// MemTableRichieste in DBGridRichieste, narrowed in memory by the filter bar PanelTop, with
// the commands on the current row (open, new, delete, matches, client, sending, sends, sheets,
// appointments, export).
//
// Two modes, set by the openers: the full list (openFullList(): PanelTop shown, its tag 0),
// and the match view of one listing (WindowCommands::showMatchView(): PanelTop hidden, the
// listing's ID as its tag), where the table holds only that listing's matching requests. The
// search never reads its rows itself, and its showing does not open the table: every opener
// sets the table's view, opens it, then calls DBGridRichiesteTitleClick() with no column.
//
// It follows client saves (ClientSaveReceivers, role RequestSearch: RefreshRequestSearch) and
// listing saves (ListingSaveReceivers, role RequestSearch: it closes, since its match columns
// are out of date) and request saves (RequestSaveReceivers, role RequestSearch:
// RefreshRequestSearch). The data module must exist.
class TFormRicercaRichieste : public common::ChildForm,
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
    // Row commands enabled exactly while the table, as filtered, shows a row; "Nuova
    // Richiesta" always.
    void updateRequestButtons();
    // Builds the filter from the bar and applies it to the table.
    void FiltroChange();
    // Empties the bar and applies it.
    void ButtonAzzeraFiltriClick();
    // A title click on `column` turns the sort; no column (-1) applies the current sort again.
    void DBGridRichiesteTitleClick(int column = -1);
    // The export of the grid as the user sees it (tag 0 Excel ... 3 XML); `quick` writes a
    // temporary HTML file and opens it ("Stampe → Elenco Richieste").
    void EsportaClick(int tag, bool quick = false);
    // The client search's pick: that client becomes the choice (added to the client list when
    // it has no request, so that the list shows none, and said) and the filter is applied.
    void clientPicked(int clientId);
    // The client list's item of that client becomes the choice, without applying the filter.
    bool selectClient(int clientId);

    // The mode: the full list (PanelTop shown), or the match view of one listing (PanelTop
    // hidden). A listing not saved yet (its editor's "Mostra Incroci") has the ID 0: the mode
    // is its own state, never told by the ID.
    void setFullList();
    void setMatchView(int listingId);
    bool isFullList() const { return !m_matchView; }
    int matchListing() const { return m_matchListing; }
    // The grid menu's default item: "Vai alla Richiesta", or "Nuovo Appuntamento" when the
    // agenda opened the search.
    void setDefaultItem(common::SearchDefault item);

    // --- commands ---
    void openRequest();
    void newRequest();
    void deleteRequest();
    // "Mostra Incroci": the match view of the current row's matches; "Invia EMail/SMS": the
    // sending window for them. Both say so when the row has no match.
    void showMatches();
    void mailMatches();
    void openClient();
    void showSends();
    void showAppointments();
    void newAppointment();
    // "Cerca Cliente": the client search in pick mode, delivering to this search only.
    void ButtonCercaClienteClick();
    // The sheet sub-items: tag 1 the current request, 11 all requests shown.
    void printSheets(int tag);

    void clientSaved(const common::ClientSaveNotice &notice) override;
    void listingSaved(int listingId) override;
    void requestSaved(int requestId) override;

    searches::SearchGrid *grid() const { return m_grid; }
    RequestFilterBar *filterBar() const { return m_filterBar; }
    const RequestSearchMenu &menu() const { return m_menu; }
    searches::RecordNavigator *navigator() const { return m_bottom->navigator(); }
    searches::SearchLockButton *lockButton() const { return m_bottom->lock(); }

protected:
    void saveProperties(common::FormStorage &storage) override;
    void restoreProperties(common::FormStorage &storage) override;

private:
    void buildGrid();
    void buildBottom();
    void connectMenu();
    void firstShowing() override;
    // The client becomes the bar's choice, added under its name when the list lacks it
    // (the filter is then by that client all the same); false when it was added.
    bool chooseClient(int clientId);
    int currentId() const;
    // The current row when it has matches, else -1 (and said when it has none).
    int currentRowWithMatches();
    QVariant currentValue(const char *column) const;

    desk::data::MemTable *m_table = nullptr;
    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::RequestSearch, this};
    common::ListingSaveReceivers::Registration m_listingSaves{
        common::ListingSaveReceiver::Role::RequestSearch, this};
    common::RequestSaveReceivers::Registration m_requestSaves{
        common::RequestSaveReceiver::Role::RequestSearch, this};
    bool m_matchView = false;
    int m_matchListing = 0;

    RequestFilterBar *m_filterBar = nullptr;
    searches::SearchGrid *m_grid = nullptr;
    RequestSearchMenu m_menu{this};
    searches::SearchBottomPanel *m_bottom = nullptr;
    QPushButton *m_buttonRichiesta = nullptr;
    QPushButton *m_buttonNuovaRichiesta = nullptr;
    QPushButton *m_buttonElimina = nullptr;
    QPushButton *m_buttonIncroci = nullptr;
    QPushButton *m_buttonCliente = nullptr;
    QPushButton *m_buttonInviaEMail = nullptr;
    QPushButton *m_buttonAppuntamento = nullptr;
};

} // namespace desk::requests
