// Draws the main window at its default size (1024 × 740) with the help window offline (our
// page "Pagina non raggiungibile") and with a maximised child before and after the main window
// grows, into PNG files of the folder given as argument. Run it under Xvfb to look at the
// windows as the desktop shows them:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/shell_screenshots docs/screenshots
#include "desk/common/OpenChildForm.h"
#include "desk/shell/HelpBrowser.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormAiuto.h"
#include "desk/shell/TFormMain.h"
#include "desk/shell/ZelkApplication.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tools/screenshots/Shot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMdiSubWindow>
#include <QThread>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::settle;

} // namespace

int main(int argc, char **argv)
{
    desk::shell::ZelkApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    tests::ProgramFolder folder;
    folder.installDatabase();
    desk::shell::TFormMain window(tests::startedIn(folder));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    settle(800);

    window.menu().helpOnline->trigger();
    auto *help = desk::common::findChildForm<desk::shell::TFormAiuto>();
    const QDeadlineTimer offline(60000);
    while (help && !help->helpBrowser()->showsUnreachablePage() && !offline.hasExpired())
        settle(100);
    settle(1500);
    bool ok = save(window, out + QStringLiteral("/help-window-offline.png"));

    if (help) {
        auto *frame = qobject_cast<QMdiSubWindow *>(help->parentWidget());
        frame->showMaximized();
        settle(800);
        ok = save(window, out + QStringLiteral("/maximised-child-1024x740.png")) && ok;
        window.resize(1280, 960);
        settle(1200);
        ok = save(window, out + QStringLiteral("/maximised-child-1280x960.png")) && ok;
    }
    return ok ? 0 : 1;
}
