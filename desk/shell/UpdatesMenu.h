#pragma once

namespace desk::updates {
class ExchangeServices;
}

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Strumenti → "Verifica Disponibilità Aggiornamenti": the update check that says so when there
// is nothing new.
void wireUpdatesMenu(MenuWiring &wiring, const MainMenu &menu, updates::ExchangeServices &exchange);

} // namespace desk::shell
