#pragma once

#include <QList>

class QAction;
class QMenu;
class QWidget;

namespace desk::listings {

// The listing search's grid menu (PopupMenuGriglia) with its items, in their order and with
// their tags (QAction::data()): "Mostra Incroci" 0 ... "Invia EMail/SMS" 1, the three sheet
// items 1 to 3 with their sub-items "Annuncio Corrente" (1 to 3) and "Tutti gli Annunci
// Visualizzati" (11 to 13), the four export items 0 to 3 (Excel, CSV and XML stay disabled).
// It holds no behaviour; "Vai All'Annuncio" starts as the default item.
struct ListingSearchMenu {
    explicit ListingSearchMenu(QWidget *parent);

    QMenu *menu = nullptr;
    QAction *mostraIncroci = nullptr;
    QAction *vaiAllAnnuncio = nullptr;
    QAction *anteprimaFoto = nullptr;
    QAction *eliminaAnnuncio = nullptr;
    QAction *duplicaAnnuncio = nullptr;
    QAction *nuovoAnnuncio = nullptr;
    QAction *nuovaRichiesta = nullptr;
    QAction *vaiAlCliente = nullptr;
    QAction *inviaEmail = nullptr;
    QAction *mostraInvii = nullptr;
    QAction *mostraAppuntamenti = nullptr;
    QAction *nuovoAppuntamento = nullptr;
    // The three sheet items (sub-menus), each with its two sub-items.
    struct Sheet {
        QMenu *menu = nullptr;
        QAction *current = nullptr;
        QAction *allShown = nullptr;
    };
    QList<Sheet> sheets;
    QList<QAction *> exports; // by tag: Excel, HTML, CSV, XML
    QAction *esportaHtml = nullptr;
};

} // namespace desk::listings
