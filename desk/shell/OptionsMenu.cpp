/*
 * Connects Opzioni and Esecuzione comandi SQL to the options commands, both opened over the main
 * window.
 */
#include "desk/shell/OptionsMenu.h"

#include "desk/common/WindowPlacement.h"
#include "desk/options/OptionsCommands.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"

#include <QAction>

namespace desk::shell {

void wireOptionsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    QAction *options = menu.opzioni;
    // The action is captured so its tag, 0 as MainMenu builds it, is read at each trigger and
    // passed to openOptions as the page.
    wiring.connect(options, [options] {
        options::OptionsCommands::openOptions(common::mainWindow(), options->data().toInt());
    });
    wiring.connect(menu.eseguiSql,
                   [] { options::OptionsCommands::openSqlConsole(common::mainWindow()); });
}

} // namespace desk::shell
