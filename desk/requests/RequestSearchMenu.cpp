#include "desk/requests/RequestSearchMenu.h"

#include <QMenu>

namespace desk::requests {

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

RequestSearchMenu::RequestSearchMenu(QWidget *parent)
{
    menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    mostraIncroci = item(menu, "MenuMostraIncroci", QStringLiteral("Mostra Incroci"), 0);
    menu->addSeparator();
    vaiAllaRichiesta = item(menu, "MenuVaiallaRichiesta", QStringLiteral("Vai alla Richiesta"));
    nuovaRichiesta = item(menu, "MenuNuovaRichiesta", QStringLiteral("Nuova Richiesta"));
    eliminaRichiesta = item(menu, "MenuEliminaRichiesta", QStringLiteral("Elimina Richiesta"));
    menu->addSeparator();
    vaiAlCliente = item(menu, "MenuVaiAlCliente", QStringLiteral("Vai al Cliente"));
    inviaEmail = item(menu, "MenuInviaEMail", QStringLiteral("Invia EMail/SMS"), 1);
    mostraInvii = item(menu, "MenuMostraInvii", QStringLiteral("Mostra Invii già effettuati"));
    menu->addSeparator();
    mostraAppuntamenti =
        item(menu, "MenuMostraAppuntamenti", QStringLiteral("Mostra Appuntamenti"));
    nuovoAppuntamento = item(menu, "MenuNuovoAppuntamento", QStringLiteral("Nuovo Appuntamento"));
    menu->addSeparator();
    stampaScheda = menu->addMenu(QStringLiteral("Stampa Scheda Richiesta"));
    stampaScheda->setObjectName(QStringLiteral("MenuStampaSchedaRichiesta"));
    stampaScheda->menuAction()->setData(1);
    richiestaCorrente =
        item(stampaScheda, "MenuRichiestaCorrente", QStringLiteral("Richiesta Corrente"), 1);
    tutteLeRichieste =
        item(stampaScheda, "MenuTutteLeRichieste", QStringLiteral("Tutte le Richieste"), 11);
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
    menu->setDefaultAction(vaiAllaRichiesta);
}

} // namespace desk::requests
