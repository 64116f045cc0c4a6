#include "desk/listings/ListingSearchMenu.h"

#include <QMenu>

namespace desk::listings {

namespace {

QAction *item(QMenu *menu, const char *name, const QString &text, int tag = -1)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (tag >= 0)
        action->setData(tag);
    return action;
}

} // namespace

ListingSearchMenu::ListingSearchMenu(QWidget *parent)
{
    menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    mostraIncroci = item(menu, "MenuMostraIncroci", QStringLiteral("Mostra Incroci"), 0);
    menu->addSeparator();
    vaiAllAnnuncio = item(menu, "MenuVaiAllAnnuncio", QStringLiteral("Vai All'Annuncio"));
    anteprimaFoto = item(menu, "MenuAnteprimaFoto", QStringLiteral("Anteprima Foto"));
    eliminaAnnuncio = item(menu, "MenuEliminaAnnuncio", QStringLiteral("Elimina Annuncio"));
    duplicaAnnuncio = item(menu, "MenuDuplicaAnnuncio", QStringLiteral("Duplica Annuncio"));
    nuovoAnnuncio = item(menu, "MenuNuovoAnnuncio", QStringLiteral("Nuovo Annuncio"));
    nuovaRichiesta =
        item(menu, "MenuNuovaRichiesta", QStringLiteral("Nuova Richiesta per l'Annuncio"));
    menu->addSeparator();
    vaiAlCliente = item(menu, "MenuVaiAlCliente", QStringLiteral("Vai al Cliente"));
    inviaEmail = item(menu, "MenuInviaEMail", QStringLiteral("Invia EMail/SMS"), 1);
    mostraInvii = item(menu, "MenuMostraInvii", QStringLiteral("Mostra Invii già effettuati"));
    menu->addSeparator();
    mostraAppuntamenti =
        item(menu, "MenuMostraAppuntamenti", QStringLiteral("Mostra Appuntamenti"));
    nuovoAppuntamento = item(menu, "MenuNuovoAppuntamento", QStringLiteral("Nuovo Appuntamento"));
    menu->addSeparator();
    const char *const sheetNames[] = {"MenuSchedaUsoInterno", "MenuSchedaCliente",
                                      "MenuSchedaVetrina"};
    const QString sheetTexts[] = {QStringLiteral("Scheda Annuncio Uso Interno"),
                                  QStringLiteral("Scheda Annuncio per Cliente"),
                                  QStringLiteral("Scheda Annuncio per Vetrina")};
    for (int kind = 1; kind <= 3; ++kind) {
        Sheet sheet;
        sheet.menu = menu->addMenu(sheetTexts[kind - 1]);
        sheet.menu->setObjectName(QString::fromLatin1(sheetNames[kind - 1]));
        sheet.menu->menuAction()->setData(kind);
        sheet.current =
            item(sheet.menu, "MenuAnnuncioCorrente", QStringLiteral("Annuncio Corrente"), kind);
        sheet.allShown = item(sheet.menu, "MenuTuttiGliAnnunci",
                              QStringLiteral("Tutti gli Annunci Visualizzati"), kind + 10);
        sheets.append(sheet);
    }
    menu->addSeparator();
    const char *const exportNames[] = {"MenuEsportaExcel", "MenuEsportaHtml", "MenuEsportaCsv",
                                       "MenuEsportaXml"};
    const QString exportTexts[] = {
        QStringLiteral("Esporta in MS Excel"), QStringLiteral("Esporta in HTML"),
        QStringLiteral("Esporta in CSV"), QStringLiteral("Esporta in XML")};
    for (int tag = 0; tag < 4; ++tag) {
        QAction *action = item(menu, exportNames[tag], exportTexts[tag], tag);
        // Of the four formats the searches offer HTML alone.
        action->setEnabled(tag == 1);
        exports.append(action);
    }
    esportaHtml = exports[1];
    menu->setDefaultAction(vaiAllAnnuncio);
}

} // namespace desk::listings
