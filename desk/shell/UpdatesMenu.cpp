/*
 * Connects the update-check menu item to the exchange services in FromMenu mode; the handler keeps
 * a reference, so exchange must outlive the menu.
 */
#include "desk/shell/UpdatesMenu.h"

#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "desk/updates/ExchangeServices.h"

namespace desk::shell {

void wireUpdatesMenu(MenuWiring &wiring, const MainMenu &menu, updates::ExchangeServices &exchange)
{
    wiring.connect(menu.verificaAggiornamenti,
                   [&exchange] { exchange.checkForUpdates(updates::UpdateCheck::Mode::FromMenu); });
}

} // namespace desk::shell
