#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Appuntamenti → Consultazione Agenda (and its toolbar button), and the links through which
// the other windows reach the agenda.
void wireAgendaMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
