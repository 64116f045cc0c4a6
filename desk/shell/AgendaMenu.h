#pragma once

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Appuntamenti → Consultazione Agenda (and its toolbar button).
void wireAgendaMenu(MenuWiring &wiring, const MainMenu &menu);

} // namespace desk::shell
