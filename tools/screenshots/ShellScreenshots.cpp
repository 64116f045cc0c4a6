// Draws the main window at its default size (1024 × 740) with an export's save dialog over it,
// with the help window offline (our page "Pagina non raggiungibile") and with a maximised child
// before and after the main window grows, into PNG files of the folder given as argument. Run
// it under Xvfb to look at the windows as the desktop shows them:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/shell_screenshots docs/screenshots
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/shell/HelpBrowser.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormAiuto.h"
#include "desk/shell/TFormMain.h"
#include "desk/shell/ZelkApplication.h"
#include "platform/export/ExportFormat.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>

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

    // The save dialog of an export, over the main window (the listing search exports from a
    // grid that is never shown).
    window.menu().ricercaAnnunci->trigger();
    settle(500);
    bool ok = false;
    if (auto *search = desk::common::findChildForm<desk::listings::TFormRicercaAnnunci>()) {
        QTimer::singleShot(800, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ok = save(dialog->screen()->grabWindow(0),
                      out + QStringLiteral("/export-save-dialog.png"));
            dialog->reject();
        });
        search->EsportaClick(platform::gridexport::ExportFormat::Csv, false);
        search->close();
        settle(300);
    }

    window.menu().helpOnline->trigger();
    auto *help = desk::common::findChildForm<desk::shell::TFormAiuto>();
    const QDeadlineTimer offline(60000);
    while (help && !help->helpBrowser()->showsUnreachablePage() && !offline.hasExpired())
        settle(100);
    settle(1500);
    ok = save(window, out + QStringLiteral("/help-window-offline.png")) && ok;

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
