/*
 * Connects the two magazine items of the Strumenti menu, each to a child window opened through
 * openChildForm; nothing is kept here.
 */
#include "desk/shell/MagazinesMenu.h"

#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "outbound/magazines/TFormGestioneRiviste.h"
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

namespace desk::shell {

// Both items must be connected here, or MenuWiring::disableUnconnected greys them out.
void wireMagazinesMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.gestioneRiviste,
                   [] { common::openChildForm<outbound::magazines::TFormGestioneRiviste>(); });
    wiring.connect(menu.invioAnnunciRiviste,
                   [] { common::openChildForm<outbound::magazines::TFormInvioAnnunciARiviste>(); });
}

} // namespace desk::shell
