// Draws the main window at its default size with the connection-log window open after a start
// and a menu update check against the fake exchange server, then the network wait window over
// it, and saves them as PNG files into the folder given as the only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/exchange_screenshots docs/screenshots
#include "desk/common/TFormTransazioneRemota.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormMain.h"
#include "desk/updates/ExchangeServices.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tools/screenshots/Shot.h"

#include <QAction>
#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::saveFromScreen;
using tools::screenshots::settle;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: exchange_screenshots <folder>\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(target);

    tests::ProgramFolder folder;
    folder.installDatabase();
    tests::ExchangePeer peer(tests::ExchangeScript()
                                 .reply(QStringLiteral("VersioneCorrente"), {"0|1.0.0.0"})
                                 .reply(QStringLiteral("LeggiAggiornamentiDB"), {"0|0"}));
    folder.writeSetupIniWith(peer.setupIniSection());
    tests::ScriptedPrompter prompter;

    desk::shell::TFormMain window(tests::startedIn(folder));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    settle();
    window.menu().verificaAggiornamenti->trigger();
    window.exchange().openConnectionLog();
    settle();

    bool saved = save(window, QDir(target).filePath(QStringLiteral("connection-log.png")));

    // As an exchange that takes its time shows it, "Annulla" under the moving bar.
    auto *wait = new desk::common::TFormTransazioneRemota(&window);
    wait->show();
    settle();
    saved =
        saveFromScreen(window, QDir(target).filePath(QStringLiteral("network-wait.png"))) && saved;
    wait->hide();
    delete wait;
    return saved ? 0 : 1;
}
