#pragma once

#include <QList>

class QAction;
class QMenu;
class QWidget;

namespace desk::requests {

// The request search's grid menu (PopupMenuGriglia) with its items, in their order and with
// their tags (QAction::data()): "Mostra Incroci" 0, "Invia EMail/SMS" 1, the sheet item 1
// with its sub-items "Richiesta Corrente" 1 and "Tutte le Richieste" 11, the four export
// items 0 to 3 (Excel, CSV and XML stay disabled). It holds no behaviour; "Vai alla
// Richiesta" starts as the default item.
struct RequestSearchMenu {
    explicit RequestSearchMenu(QWidget *parent);

    QMenu *menu = nullptr;
    QAction *mostraIncroci = nullptr;
    QAction *vaiAllaRichiesta = nullptr;
    QAction *nuovaRichiesta = nullptr;
    QAction *eliminaRichiesta = nullptr;
    QAction *vaiAlCliente = nullptr;
    QAction *inviaEmail = nullptr;
    QAction *mostraInvii = nullptr;
    QAction *mostraAppuntamenti = nullptr;
    QAction *nuovoAppuntamento = nullptr;
    QMenu *stampaScheda = nullptr;
    QAction *richiestaCorrente = nullptr;
    QAction *tutteLeRichieste = nullptr;
    QList<QAction *> exports; // by tag: Excel, HTML, CSV, XML
    QAction *esportaHtml = nullptr;
};

} // namespace desk::requests
