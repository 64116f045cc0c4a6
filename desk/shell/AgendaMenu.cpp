#include "desk/shell/AgendaMenu.h"

#include "desk/agenda/AgendaOpeners.h"
#include "desk/agenda/TFormAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"

namespace desk::shell {

void wireAgendaMenu(MenuWiring &wiring, const MainMenu &menu)
{
    agenda::AgendaOpeners::installLinks();
    wiring.connect(menu.consultazioneAgenda,
                   [] { common::openChildForm<agenda::TFormAppuntamenti>(); });
}

} // namespace desk::shell
