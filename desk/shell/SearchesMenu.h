#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Richieste → Ricerca and Clienti → Ricerca (and their toolbar buttons), Stampe → Elenco
// Richieste and Elenco Clienti.
void wireSearchesMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
