#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Strumenti → "Importazione Iniziale" and "Pubblicazione Annunci" (the portal), and the two
// "Richiesta Assistenza" items (Strumenti and Aiuto). Also installs the options window's links
// to the support request window (its "Richiesta Assistenza" button and the refresh after a
// save).
void wirePortalMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
