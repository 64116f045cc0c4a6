/*
 * Connects Richieste → Inserimento and Trova Veloce; the quick search reuses the request editor,
 * switched into its quick-search mode and given the quick-search icon.
 */
#include "desk/shell/RequestsMenu.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "desk/shell/ShellPictures.h"

#include <QAction>
#include <QIcon>

namespace desk::shell {

void openQuickSearch()
{
    auto *editor = common::openChildForm<requests::TFormInsVarRichieste>();
    // The mode is started before the icon is set, on the editor returned by openChildForm.
    editor->startQuickSearch();
    // The frame of a child window shows its own icon, not the form's.
    const QIcon icon = ShellPictures::icon(ShellPictures::Picture::QuickSearch);
    editor->setWindowIcon(icon);
    // A null parent means no frame, and then only the editor itself gets the icon.
    if (QWidget *frame = editor->parentWidget())
        frame->setWindowIcon(icon);
}

void wireRequestsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    // Inserimento goes through windowCommands with id 0 rather than opening the editor here.
    wiring.connect(menu.inserimentoRichieste, [] { common::windowCommands().editRequest(0); });
    wiring.connect(menu.trovaVeloce, [] { openQuickSearch(); });
}

} // namespace desk::shell
