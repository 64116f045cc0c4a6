/*
 * Builds the listing search's grid menu in display order and keeps each action in its named field
 * for the search window to connect. Most items come from searches::addMenuItem with an object
 * name, caption and, for some, a tag. The three sheet sub-menus are built in a loop, and the
 * export items come from searches::addExportItems. The constructor connects no signal; it only
 * creates, names and tags.
 */
#include "desk/listings/ListingSearchMenu.h"

#include "desk/searches/SearchMenuItems.h"

#include <QMenu>

namespace desk::listings {

using searches::addMenuItem;

ListingSearchMenu::ListingSearchMenu(QWidget *parent)
{
    // Parented to the given widget, which owns and deletes the menu with its actions; the struct
    // only holds pointers to them.
    menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    mostraIncroci = addMenuItem(menu, "MenuMostraIncroci", QStringLiteral("Mostra Incroci"), 0);
    menu->addSeparator();
    vaiAllAnnuncio = addMenuItem(menu, "MenuVaiAllAnnuncio", QStringLiteral("Vai All'Annuncio"));
    anteprimaFoto = addMenuItem(menu, "MenuAnteprimaFoto", QStringLiteral("Anteprima Foto"));
    eliminaAnnuncio = addMenuItem(menu, "MenuEliminaAnnuncio", QStringLiteral("Elimina Annuncio"));
    duplicaAnnuncio = addMenuItem(menu, "MenuDuplicaAnnuncio", QStringLiteral("Duplica Annuncio"));
    nuovoAnnuncio = addMenuItem(menu, "MenuNuovoAnnuncio", QStringLiteral("Nuovo Annuncio"));
    nuovaRichiesta =
        addMenuItem(menu, "MenuNuovaRichiesta", QStringLiteral("Nuova Richiesta per l'Annuncio"));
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
    const char *const sheetNames[] = {"MenuSchedaUsoInterno", "MenuSchedaCliente",
                                      "MenuSchedaVetrina"};
    const QString sheetTexts[] = {QStringLiteral("Scheda Annuncio Uso Interno"),
                                  QStringLiteral("Scheda Annuncio per Cliente"),
                                  QStringLiteral("Scheda Annuncio per Vetrina")};
    // kind runs 1 to 3 and indexes both name arrays at kind - 1, so the arrays must stay in the
    // same order as the kinds.
    for (int kind = 1; kind <= 3; ++kind) {
        Sheet sheet;
        sheet.menu = menu->addMenu(sheetTexts[kind - 1]);
        sheet.menu->setObjectName(QString::fromLatin1(sheetNames[kind - 1]));
        // The sub-menu's own action and its "Annuncio Corrente" item carry the kind, while "Tutti
        // gli Annunci Visualizzati" carries kind + 10 (11 to 13), so the two scopes of a sheet
        // never share a tag.
        sheet.menu->menuAction()->setData(kind);
        sheet.current = addMenuItem(sheet.menu, "MenuAnnuncioCorrente",
                                    QStringLiteral("Annuncio Corrente"), kind);
        sheet.allShown = addMenuItem(sheet.menu, "MenuTuttiGliAnnunci",
                                     QStringLiteral("Tutti gli Annunci Visualizzati"), kind + 10);
        // sheets ends with three entries in kind order, so sheets[kind - 1] is the sheet of that
        // kind.
        sheets.append(sheet);
    }
    menu->addSeparator();
    exports = searches::addExportItems(menu);
    // Index 1 is the HTML item in the export order Excel, HTML, CSV, XML; addExportItems must
    // return at least two items.
    esportaHtml = exports[1];
    // QMenu shows its default action in bold.
    menu->setDefaultAction(vaiAllAnnuncio);
}

} // namespace desk::listings
