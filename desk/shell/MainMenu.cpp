/*
 * Builds the main window's menu bar in display order: eight menus and the bar-level Uscita item,
 * each action stored in a public MainMenu field for the area wiring functions to connect. The two
 * helpers give every menu and item its object name, caption and, when passed, a tag in
 * QAction::data() and a picture from ShellPictures. The constructor only builds; behaviour comes
 * later from the wiring functions, and MenuWiring then disables whatever they left unconnected.
 */
#include "desk/shell/MainMenu.h"

#include "desk/shell/ShellPictures.h"

#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace desk::shell {

namespace {

using Picture = ShellPictures::Picture;

// The name goes on both the QMenu and its menuAction, since the bar lists the action and not the
// menu, so a lookup by object name finds either one.
QMenu *addMenu(QMenuBar &bar, const char *name, const QString &caption)
{
    QMenu *menu = bar.addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Tag and picture are optional: an item built without a tag keeps an empty QVariant as data, which
// data().toInt() reads as 0, and an item without a picture gets no icon.
QAction *addItem(QMenu &menu, const char *name, const QString &caption,
                 std::optional<int> tag = std::nullopt,
                 std::optional<Picture> picture = std::nullopt)
{
    QAction *action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // The test is whether a tag was given, not its value, so a tag of 0 (as on Opzioni) is still
    // stored.
    if (tag)
        action->setData(*tag);
    if (picture)
        action->setIcon(ShellPictures::icon(*picture));
    return action;
}

} // namespace

MainMenu::MainMenu(QMenuBar &bar)
{
    QMenu *annunci = addMenu(bar, "MenuAnnunci", QStringLiteral("&Annunci"));
    inserimentoAnnunci =
        addItem(*annunci, "MenuInserimentoAnnunci", QStringLiteral("&Inserimento"));
    // std::nullopt fills the tag position only so that the picture argument can be passed; Ricerca
    // carries no tag.
    ricercaAnnunci = addItem(*annunci, "MenuRicercaAnnunci", QStringLiteral("&Ricerca"),
                             std::nullopt, Picture::Listings);

    QMenu *richieste = addMenu(bar, "MenuRichieste", QStringLiteral("&Richieste"));
    inserimentoRichieste =
        addItem(*richieste, "MenuInserimentoRichieste", QStringLiteral("&Inserimento"));
    ricercaRichieste = addItem(*richieste, "MenuRicercaRichieste", QStringLiteral("&Ricerca"),
                               std::nullopt, Picture::Requests);
    richieste->addSeparator();
    // The separator above splits Trova Veloce from the two record items of Richieste.
    trovaVeloce = addItem(*richieste, "MenuTrovaVeloce", QStringLiteral("&Trova Veloce"),
                          std::nullopt, Picture::QuickSearch);

    QMenu *clienti = addMenu(bar, "MenuClienti", QStringLiteral("&Clienti"));
    inserimentoClienti =
        addItem(*clienti, "MenuInserimentoClienti", QStringLiteral("&Inserimento"));
    ricercaClienti = addItem(*clienti, "MenuRicercaClienti", QStringLiteral("&Ricerca"),
                             std::nullopt, Picture::Clients);

    QMenu *appuntamenti = addMenu(bar, "MenuAppuntamenti", QStringLiteral("A&ppuntamenti"));
    consultazioneAgenda =
        addItem(*appuntamenti, "MenuConsultazioneAgenda", QStringLiteral("&Consultazione Agenda"),
                std::nullopt, Picture::Agenda);

    QMenu *stampe = addMenu(bar, "MenuStampe", QStringLiteral("&Stampe"));
    elencoAnnunci = addItem(*stampe, "MenuElencoAnnunci", QStringLiteral("Elenco &Annunci"));
    elencoRichieste = addItem(*stampe, "MenuElencoRichieste", QStringLiteral("Elenco &Richieste"));
    elencoClienti = addItem(*stampe, "MenuElencoClienti", QStringLiteral("Elenco &Clienti"));
    stampe->addSeparator();
    // Tags 1, 2 and 3 on the three listing-sheet items are read back by wireReportsMenu and handed
    // to the sheet form as its sheet kind.
    schedaAnnuncioUsoInterno = addItem(*stampe, "MenuSchedaAnnuncioUsoInterno",
                                       QStringLiteral("Scheda Annuncio &Uso Interno"), 1);
    schedaAnnuncioCliente = addItem(*stampe, "MenuSchedaAnnuncioCliente",
                                    QStringLiteral("Scheda Annuncio per C&liente"), 2);
    schedaAnnuncioVetrina = addItem(*stampe, "MenuSchedaAnnuncioVetrina",
                                    QStringLiteral("Scheda Annuncio per &Vetrina"), 3);
    stampe->addSeparator();
    schedaRichiesta = addItem(*stampe, "MenuSchedaRichiesta", QStringLiteral("Scheda Ric&hiesta"));
    stampe->addSeparator();
    elencoAppuntamenti =
        addItem(*stampe, "MenuElencoAppuntamenti", QStringLiteral("Elenco A&ppuntamenti"), 4);

    QMenu *strumenti = addMenu(bar, "MenuStrumenti", QStringLiteral("S&trumenti"));
    // Opzioni's tag 0 is what wireOptionsMenu reads at each trigger and passes to openOptions as
    // the page.
    opzioni = addItem(*strumenti, "MenuOpzioni", QStringLiteral("&Opzioni"), 0);
    richiestaAssistenza =
        addItem(*strumenti, "MenuRichiestaAssistenza", QStringLiteral("&Richiesta Assistenza"));
    verificaAggiornamenti = addItem(*strumenti, "MenuVerificaAggiornamenti",
                                    QStringLiteral("&Verifica Disponibilità Aggiornamenti"));
    strumenti->addSeparator();
    gestioneRiviste =
        addItem(*strumenti, "MenuGestioneRiviste", QStringLiteral("&Gestione Riviste"));
    invioAnnunciRiviste =
        addItem(*strumenti, "MenuInvioAnnunciRiviste", QStringLiteral("&Invio Annunci a Riviste"));
    strumenti->addSeparator();
    importazioneIniziale =
        addItem(*strumenti, "MenuImportazioneIniziale", QStringLiteral("I&mportazione Iniziale"));
    pubblicazioneAnnunci =
        addItem(*strumenti, "MenuPubblicazioneAnnunci", QStringLiteral("&Pubblicazione Annunci"));
    strumenti->addSeparator();
    eseguiSql = addItem(*strumenti, "MenuEseguiSQL", QStringLiteral("&Esecuzione comandi SQL"));

    QMenu *aiuto = addMenu(bar, "MenuAiuto", QStringLiteral("A&iuto"));
    helpOnline = addItem(*aiuto, "MenuHelpOnline", QStringLiteral("Help &online"));
    helpOffline = addItem(*aiuto, "MenuHelpOffline", QStringLiteral("Help o&ffline"));
    info = addItem(*aiuto, "MenuInfo", QStringLiteral("&Info"));
    aiuto->addSeparator();
    richiestaAssistenzaAiuto =
        addItem(*aiuto, "MenuRichiestaAssistenzaAiuto", QStringLiteral("&Richiesta Assistenza"));
    aiuto->addSeparator();
    altriServizi =
        addItem(*aiuto, "MenuAltriServizi", QStringLiteral("&Altri Servizi Zelk Immobiliare"),
                std::nullopt, Picture::Services);

    // Unlike the other menus, Finestre is kept in a field, because the list of open windows goes
    // into it below windowListSeparator.
    finestre = addMenu(bar, "MenuFinestre", QStringLiteral("&Finestre"));
    chiudiTutto = addItem(*finestre, "MenuChiudiTutto", QStringLiteral("&Chiudi Tutto"));
    // The separator starts hidden, so the menu ends at Chiudi Tutto until something makes it
    // visible.
    windowListSeparator = finestre->addSeparator();
    windowListSeparator->setVisible(false);

    // Uscita is an action of the bar itself rather than of a menu, so disableUnconnected, which
    // only looks inside menus, never disables it; its tag is 1.
    uscita = bar.addAction(QStringLiteral("&Uscita"));
    uscita->setObjectName(QStringLiteral("MenuUscita"));
    uscita->setData(1);
}

} // namespace desk::shell
