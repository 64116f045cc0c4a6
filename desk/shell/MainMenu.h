#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace desk::shell {

// The main window's menu bar: its menus and items, with their object names, captions, tags
// (QAction::data()) and pictures. It holds no behaviour; the main window connects the items
// it handles and leaves the others disabled until their windows exist.
class MainMenu {
public:
    explicit MainMenu(QMenuBar &bar);

    // Annunci
    QAction *inserimentoAnnunci = nullptr;
    QAction *ricercaAnnunci = nullptr;
    // Richieste
    QAction *inserimentoRichieste = nullptr;
    QAction *ricercaRichieste = nullptr;
    QAction *trovaVeloce = nullptr;
    // Clienti
    QAction *inserimentoClienti = nullptr;
    QAction *ricercaClienti = nullptr;
    // Appuntamenti
    QAction *consultazioneAgenda = nullptr;
    // Stampe
    QAction *elencoAnnunci = nullptr;
    QAction *elencoRichieste = nullptr;
    QAction *elencoClienti = nullptr;
    QAction *schedaAnnuncioUsoInterno = nullptr;
    QAction *schedaAnnuncioCliente = nullptr;
    QAction *schedaAnnuncioVetrina = nullptr;
    QAction *schedaRichiesta = nullptr;
    QAction *elencoAppuntamenti = nullptr;
    // Strumenti
    QAction *opzioni = nullptr;
    QAction *richiestaAssistenza = nullptr;
    QAction *verificaAggiornamenti = nullptr;
    QAction *gestioneRiviste = nullptr;
    QAction *invioAnnunciRiviste = nullptr;
    QAction *importazioneIniziale = nullptr;
    QAction *pubblicazioneAnnunci = nullptr;
    QAction *eseguiSql = nullptr;
    // Aiuto
    QAction *helpOnline = nullptr;
    QAction *helpOffline = nullptr;
    QAction *info = nullptr;
    QAction *richiestaAssistenzaAiuto = nullptr;
    QAction *altriServizi = nullptr;
    // Finestre: "Chiudi Tutto", then below windowListSeparator the list of open windows.
    QMenu *finestre = nullptr;
    QAction *chiudiTutto = nullptr;
    QAction *windowListSeparator = nullptr;
    // Uscita, an item of the bar itself.
    QAction *uscita = nullptr;
};

} // namespace desk::shell
