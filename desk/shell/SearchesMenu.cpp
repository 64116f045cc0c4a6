/*
 * Connects the request and client searches and their print items; each print item opens the same
 * search and at once runs a quick HTML export of its rows.
 */
#include "desk/shell/SearchesMenu.h"

#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "platform/export/ExportFormat.h"

namespace desk::shell {

namespace {

using clients::TFormRicercaClienti;
using requests::TFormRicercaRichieste;

// One format constant serves both print items.
constexpr auto kHtml = platform::gridexport::ExportFormat::Html;

} // namespace

void wireSearchesMenu(MenuWiring &wiring, const MainMenu &menu)
{
    wiring.connect(menu.ricercaRichieste, [] { TFormRicercaRichieste::openFullList(); });
    wiring.connect(menu.ricercaClienti, [] { common::openChildForm<TFormRicercaClienti>(); });
    // openFullList returns the search form, so the export runs on the request search just filled
    // with the full list.
    wiring.connect(menu.elencoRichieste,
                   [] { TFormRicercaRichieste::openFullList()->EsportaClick(kHtml, true); });
    // The client print opens the client search as Ricerca does, then exports from it.
    wiring.connect(menu.elencoClienti,
                   [] { common::openChildForm<TFormRicercaClienti>()->EsportaClick(kHtml, true); });
}

} // namespace desk::shell
