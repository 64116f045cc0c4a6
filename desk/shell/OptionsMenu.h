#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Strumenti → Opzioni and Strumenti → Esecuzione comandi SQL.
void wireOptionsMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
