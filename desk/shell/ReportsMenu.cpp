#include "desk/shell/ReportsMenu.h"

#include "desk/agenda/TFormStampaAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"

#include <QAction>
#include <QDate>

namespace desk::shell {

QString listingSheetCaption(const QString &itemText)
{
    QString name = itemText;
    name.remove(u'&');
    return QStringLiteral("Selezione Annunci per ") + name;
}

void wireReportsMenu(MenuWiring &wiring, const MainMenu &menu)
{
    // The items' tags are the sheet kinds (1 internal, 2 for the client, 3 window display);
    // the menu passes no IDs, so the form stays open for the user's choice.
    for (QAction *item :
         {menu.schedaAnnuncioUsoInterno, menu.schedaAnnuncioCliente, menu.schedaAnnuncioVetrina}) {
        wiring.connect(item, [item] {
            auto *form = common::openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
            form->setWindowTitle(listingSheetCaption(item->text()));
            form->setSheetKind(item->data().toInt());
            form->printListingSheets(QString());
        });
    }
    wiring.connect(menu.schedaRichiesta, [] {
        common::openChildForm<outbound::sheets::TFormSelezioneRichiestePerScheda>()
            ->printRequestSheets(QString());
    });
    wiring.connect(menu.elencoAppuntamenti, [] {
        common::openChildForm<agenda::TFormStampaAppuntamenti>()->setPrintDay(QDate::currentDate());
    });
}

} // namespace desk::shell
