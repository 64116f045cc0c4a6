/*
 * Connects the portal's import and publication items to PortalCommands, and both Richiesta
 * Assistenza items to one opener of the support request window.
 */
#include "desk/shell/PortalMenu.h"

#include "desk/common/OpenChildForm.h"
#include "desk/common/WindowPlacement.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "outbound/portal/PortalCommands.h"
#include "outbound/support/TFormRichiestaAssistenza.h"

namespace desk::shell {

using outbound::portal::PortalCommands;
using outbound::support::TFormRichiestaAssistenza;

void wirePortalMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.importazioneIniziale,
                   [] { PortalCommands::openImport(common::mainWindow()); });
    wiring.connect(menu.pubblicazioneAnnunci,
                   [] { PortalCommands::openPublication(common::mainWindow()); });
    // One lambda serves both items; connect takes its handler by value, so each connection holds
    // its own copy.
    const auto openSupport = [] { common::openChildForm<TFormRichiestaAssistenza>(); };
    wiring.connect(menu.richiestaAssistenza, openSupport);
    wiring.connect(menu.richiestaAssistenzaAiuto, openSupport);
}

} // namespace desk::shell
