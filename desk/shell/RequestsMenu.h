#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Richieste → Inserimento and Richieste → Trova Veloce (with its toolbar button).
void wireRequestsMenu(MenuWiring &wiring, const MainMenu &menu);

// "Trova Veloce": the request editor as the quick search, with the quick-search picture.
void openQuickSearch();

} // namespace desk::shell
