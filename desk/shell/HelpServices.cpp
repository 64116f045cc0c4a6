/*
 * Builds the help menu's web addresses on the maker's site from a build setting, and shows the two
 * message boxes behind "Altri Servizi" and "Info" through the common prompter.
 */
#include "desk/shell/HelpServices.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/Prompter.h"
#include "desk/common/VersionInfo.h"

#include "BuildSettings.h"

#include <QDesktopServices>
#include <QWidget>

namespace desk::shell {

namespace {

QUrl makerPage(const char *page)
{
    // The page text is appended as it stands, so each page argument brings its own leading slash
    // and query.
    return QUrl(QString::fromUtf8(build::makerWebsite) + QLatin1String(page));
}

} // namespace

QUrl onlineHelpUrl()
{
    return makerPage("/default.asp?idm=15");
}

QUrl otherServicesUrl()
{
    return makerPage("/default.asp?idm=16");
}

void openOtherServices()
{
    const QUrl url = otherServicesUrl();
    // openUrl returns false when the desktop cannot hand the address to a browser; the user then
    // sees the full address in an error box titled with the main window caption.
    if (!QDesktopServices::openUrl(url)) {
        common::prompter().error(QString::fromUtf8(common::kMainWindowCaption),
                                 QStringLiteral("Impossibile aprire «%1».").arg(url.toString()));
    }
}

QString programPanelText()
{
    return QStringLiteral("Zelk Immobiliare ") +
           common::getVersionString(QString(), QStringLiteral("FileVersion"));
}

void showInfo(QWidget *mainWindow)
{
    // A null main window falls back to the fixed main-window caption for the title.
    const QString title =
        mainWindow ? mainWindow->windowTitle() : QString::fromUtf8(common::kMainWindowCaption);
    common::prompter().information(title, programPanelText());
}

} // namespace desk::shell
