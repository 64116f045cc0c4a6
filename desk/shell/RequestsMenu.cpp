#include "desk/shell/RequestsMenu.h"

#include "desk/common/OpenChildForm.h"
#include "desk/common/RecordOpeners.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "desk/shell/ShellPictures.h"

#include <QAction>

namespace desk::shell {

void openQuickSearch()
{
    auto *editor = common::openChildForm<requests::TFormInsVarRichieste>();
    editor->startQuickSearch();
    editor->setWindowIcon(ShellPictures::icon(ShellPictures::Picture::QuickSearch));
}

void wireRequestsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.inserimentoRichieste, [] { common::RecordOpeners::editRequest(0); });
    wiring.connect(menu.trovaVeloce, [] { openQuickSearch(); });
}

} // namespace desk::shell
