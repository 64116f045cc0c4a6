#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Strumenti → Gestione Riviste and Strumenti → Invio Annunci a Riviste.
void wireMagazinesMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
