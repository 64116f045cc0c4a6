#include "desk/shell/ZelkApplication.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/FormStorage.h"
#include "desk/common/ProgramFiles.h"
#include "desk/common/QtPrompter.h"
#include "platform/text/QtTranslations.h"

namespace desk::shell {

ZelkApplication::ZelkApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The application's title ("ZELK - Gestionale Agenzia Immobiliare") titles the error box.
    // It is not set as the display name: Linux desktops would append that to every window's
    // caption, and the main window's caption is fixed.
    setOrganizationName(QString::fromLatin1(common::kSettingsOrganization));
    setApplicationName(QString::fromLatin1(common::kProgramFileName));
    // The installed desktop entry (zelk.desktop): the desktop shows its name and icon for the
    // program's windows.
    setDesktopFileName(QStringLiteral("zelk"));
    // The per-user settings hold the remembered portal password.
    common::FormStorage::keepSettingsPrivate();
    platform::text::QtTranslations::installItalian(*this);
    // Every message box and question of the program is a Qt dialog.
    common::installQtPrompter();
}

bool ZelkApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        common::reportException(std::current_exception());
        return false;
    }
}

} // namespace desk::shell
