#include "desk/shell/ListingsMenu.h"

#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "platform/export/ExportFormat.h"

namespace desk::shell {

using listings::TFormRicercaAnnunci;

void openListingSearchFullList(common::SearchDefault item)
{
    data::MemTable &table = common::mainWindowServices().dataModule()->memTableAnnunci();
    // A search on the full list is only brought forward, unless its table was closed
    // meanwhile (the SQL console, a save of the other kind): then it is filled again.
    const TFormRicercaAnnunci *open = common::findChildForm<TFormRicercaAnnunci>();
    const bool showedFullList = open && open->isFullList() && table.isOpen();
    TFormRicercaAnnunci *form = common::openChildForm<TFormRicercaAnnunci>();
    form->setDefaultItem(item);
    if (showedFullList)
        return;
    table.resetToFullList();
    table.clearFilter();
    form->setWindowTitle(QStringLiteral("Elenco Annunci"));
    form->setFullList();
    table.open();
    form->ButtonFiltraClick();
    form->DBGridAnnunciTitleClick();
    table.first();
}

void printListingList()
{
    openListingSearchFullList();
    if (auto *form = common::findChildForm<TFormRicercaAnnunci>())
        form->EsportaClick(platform::gridexport::ExportFormat::Html, true);
}

void showListingsOfClient(int clientId)
{
    // Through the full list, so that a match view left open never hides the client's rows.
    openListingSearchFullList();
    common::findChildForm<TFormRicercaAnnunci>()->showClient(clientId);
}

void wireListingsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.ricercaAnnunci, [] { openListingSearchFullList(); });
    wiring.connect(menu.elencoAnnunci, [] { printListingList(); });
}

} // namespace desk::shell
