/*
 * Connects the agenda consultation menu item to opening the appointments form through
 * openChildForm.
 */
#include "desk/shell/AgendaMenu.h"

#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"

namespace desk::shell {

void wireAgendaMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.consultazioneAgenda,
                   [] { common::openChildForm<agenda::TFormAppuntamenti>(); });
}

} // namespace desk::shell
