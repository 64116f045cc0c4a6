#pragma once

class QWidget;

namespace outbound::portal {

// The main menu's portal commands ("Strumenti"). GUI thread only; errors leave as exceptions
// for the menu's boundary.
class PortalCommands {
public:
    // "Pubblicazione Annunci": the information dialog when the setting MostraInfoPubblicazione
    // asks for it (true when missing; its check box is kept there after "Conferma", nothing
    // opens after "Annulla"), then the update check, then the publication form.
    static void openPublication(QWidget *owner);
    // "Importazione Iniziale": its notice (OK / Annulla), the update check, the import form.
    static void openImport(QWidget *owner);

    static constexpr const char *kShowInfoValue = "MostraInfoPubblicazione";
};

} // namespace outbound::portal
