/*
 * Opens the menu's two portal windows, each behind its own gates: a notice the user must accept,
 * then the main window's update check, and only then the child form. A refusal at any gate opens
 * nothing.
 */
#include "outbound/portal/PortalCommands.h"

#include "outbound/portal/TFormImportazioneAnnunci.h"
#include "outbound/portal/TFormInfoPubblicazione.h"
#include "outbound/portal/TFormPubblicazioneAnnunci.h"

#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"

#include <QSettings>

namespace outbound::portal {

void PortalCommands::openPublication(QWidget *owner)
{
    const QString key = QString::fromLatin1(kShowInfoValue);
    // The setting defaults to true, so the information dialog shows the first time. It is written
    // only after acceptance, so "Annulla" leaves the earlier choice as it was.
    if (desk::common::FormStorage::openSettings()->value(key, true).toBool()) {
        TFormInfoPubblicazione info(owner);
        if (info.exec() != QDialog::Accepted)
            return;
        // Stores the dialog's check box, so unticking it skips the dialog on later opens.
        desk::common::FormStorage::openSettings()->setValue(key, info.showNextTime());
    }
    if (!desk::common::mainWindowServices().checkForUpdates())
        return;
    desk::common::openChildForm<TFormPubblicazioneAnnunci>();
}

void PortalCommands::openImport(QWidget *owner)
{
    // Without an owner the notice is shown with an empty title.
    const QString title = owner ? owner->windowTitle() : QString();
    if (!desk::common::prompter().askOkCancel(
            title, QStringLiteral("Zelk Immobiliare ha stretto un accordo in esclusiva con "
                                  "Vetrinova.\rE` possibile importare clienti, annunci e "
                                  "richieste se la Sua agenzia ha attivo un account valido per "
                                  "Vetrinova\r\rPremere Ok per proseguire.")))
        return;
    if (!desk::common::mainWindowServices().checkForUpdates())
        return;
    desk::common::openChildForm<TFormImportazioneAnnunci>();
}

} // namespace outbound::portal
