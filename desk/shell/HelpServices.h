#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace desk::shell {

// The maker's pages the help menu leads to: the online help, shown in the help window, and
// the page of the other services, opened in the desktop's browser. Both lie on the maker's
// web site, a build setting.
QUrl onlineHelpUrl();
QUrl otherServicesUrl();

// "Altri Servizi Zelk Immobiliare" (and the toolbar button "Espandi Zelk!"): opens the page
// of the other services in the desktop's browser; an error box when none can open it.
void openOtherServices();

// The text of the main window's program panel: "Zelk Immobiliare " and the version.
QString programPanelText();

// "Info": the information box with the main window's caption as title and the program
// panel's text.
void showInfo(QWidget *mainWindow);

} // namespace desk::shell
