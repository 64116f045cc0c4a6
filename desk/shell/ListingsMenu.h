#pragma once

class QString;

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Annunci → Ricerca (also the toolbar button "Annunci", AUTO_FORM 1 and
// MainWindowServices::openListingSearch()) and Stampe → Elenco Annunci; installs the links
// through which the listing search reaches the windows of lower layers
// (installListingSearchLinks).
void wireListingsMenu(MenuWiring &wiring, const MainMenu &menu);

// The full-list opening of the listing search (MenuRicercaAnnunciClick): a search that
// already shows the full list is only brought forward; otherwise MemTableAnnunci goes back
// to the full list (recomputed when it held a match view), its filter is cleared, the search
// shows its filter bar with caption "Elenco Annunci", and the table is opened, filtered by
// the bar, sorted by the stored sort and put on its first row.
void openListingSearchFullList();

// "Stampe → Elenco Annunci": the full list, then a quick HTML export of its rows.
void printListingList();

// The match view of one request (the request search's and the request editor's "Mostra
// Incroci"): the caller has closed MemTableAnnunci, cleared its filter and set its view to
// the matching listings. The search opens with "Vai All'Annuncio" as default item, `caption`,
// its filter bar hidden with `requestId` as the mode, then the table is opened, sorted by the
// stored sort and put on its first row.
void showListingMatchView(int requestId, const QString &caption);

// The client search's "Vai agli Annunci" (the count check is the caller's): the search opens
// on the full list (a match view left open would hide the client's rows), its bar is cleared
// (status "Attivi"), the client is chosen, also when the bar's list did not hold it yet, and
// the filter applied.
void showListingsOfClient(int clientId);

// Closes the listing search when it is open; false when it stays open.
bool closeListingSearch();

// The links of the listing search (ListingSearchLinks) and its side of the sending windows'
// SearchLinks, for the windows this build has.
void installListingSearchLinks();

} // namespace desk::shell
