/*
 * Builds the search grid's context menu in its shown order. Each QAction, and the print submenu,
 * is kept in a public field so the search window can connect and enable them. Separators split the
 * items into groups: matches, request, client and sending, appointments, printing, exports.
 */
#include "desk/requests/RequestSearchMenu.h"

#include "desk/searches/SearchMenuItems.h"

#include <QMenu>

namespace desk::requests {

using searches::addMenuItem;

RequestSearchMenu::RequestSearchMenu(QWidget *parent)
{
    // Parented to `parent`, which deletes it; the pointers kept here dangle once the parent is
    // gone.
    menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    mostraIncroci = addMenuItem(menu, "MenuMostraIncroci", QStringLiteral("Mostra Incroci"), 0);
    menu->addSeparator();
    vaiAllaRichiesta =
        addMenuItem(menu, "MenuVaiallaRichiesta", QStringLiteral("Vai alla Richiesta"));
    nuovaRichiesta = addMenuItem(menu, "MenuNuovaRichiesta", QStringLiteral("Nuova Richiesta"));
    eliminaRichiesta =
        addMenuItem(menu, "MenuEliminaRichiesta", QStringLiteral("Elimina Richiesta"));
    menu->addSeparator();
    vaiAlCliente = addMenuItem(menu, "MenuVaiAlCliente", QStringLiteral("Vai al Cliente"));
    inviaEmail = addMenuItem(menu, "MenuInviaEMail", QStringLiteral("Invia EMail/SMS"), 1);
    mostraInvii =
        addMenuItem(menu, "MenuMostraInvii", QStringLiteral("Mostra Invii già effettuati"));
    menu->addSeparator();
    mostraAppuntamenti =
        addMenuItem(menu, "MenuMostraAppuntamenti", QStringLiteral("Mostra Appuntamenti"));
    nuovoAppuntamento =
        addMenuItem(menu, "MenuNuovoAppuntamento", QStringLiteral("Nuovo Appuntamento"));
    menu->addSeparator();
    stampaScheda = menu->addMenu(QStringLiteral("Stampa Scheda Richiesta"));
    stampaScheda->setObjectName(QStringLiteral("MenuStampaSchedaRichiesta"));
    stampaScheda->menuAction()->setData(1);
    richiestaCorrente =
        addMenuItem(stampaScheda, "MenuRichiestaCorrente", QStringLiteral("Richiesta Corrente"), 1);
    tutteLeRichieste =
        addMenuItem(stampaScheda, "MenuTutteLeRichieste", QStringLiteral("Tutte le Richieste"), 11);
    menu->addSeparator();
    // exports[1] is kept as esportaHtml, so the order that addExportItems returns decides which
    // action that field holds, and the list needs at least two entries.
    exports = searches::addExportItems(menu);
    esportaHtml = exports[1];
    // Qt draws the default action in bold.
    menu->setDefaultAction(vaiAllaRichiesta);
}

} // namespace desk::requests
