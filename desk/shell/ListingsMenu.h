#pragma once

#include "desk/common/WindowCommands.h"

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Annunci → Ricerca (also the toolbar button "Annunci" and AUTO_FORM 1) and Stampe → Elenco
// Annunci.
void wireListingsMenu(MenuWiring &wiring, const MainMenu &menu);

// The full-list opening of the listing search (MenuRicercaAnnunciClick): a search that
// already shows the full list is only brought forward; otherwise MemTableAnnunci goes back
// to the full list (recomputed when it held a match view), its filter is cleared, the search
// shows its filter bar with caption "Elenco Annunci", and the table is opened, filtered by
// the bar, sorted by the stored sort and put on its first row. `item` becomes the default
// item of the search's menu either way.
void openListingSearchFullList(common::SearchDefault item = common::SearchDefault::GoToRecord);

// "Stampe → Elenco Annunci": the full list, then a quick HTML export of its rows.
void printListingList();

// The client search's "Vai agli Annunci" (the count check is the caller's): the search opens
// on the full list (a match view left open would hide the client's rows), its bar is cleared
// (status "Attivi"), the client is chosen, also when the bar's list did not hold it yet, and
// the filter applied.
void showListingsOfClient(int clientId);

} // namespace desk::shell
