// Not a test: draws the magazine list, the magazine editor and the sending window over the
// main window at its default size (1024 × 740) into PNG files of the folder given as argument:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/magazines_screenshots
//   docs/screenshots
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/outbound/magazines/MagazineRecords.h"
#include "tests/platform/net/SmtpSink.h"

#include "outbound/magazines/TFormGestioneRiviste.h"
#include "outbound/magazines/TFormInsVarRiviste.h"
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormMain.h"
#include "desk/shell/ZelkApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tools/screenshots/Shot.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiSubWindow>
#include <QThread>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::settle;

// Opens the database at the given path as SYSDBA and writes three magazines and five listings in
// one transaction, committing before it closes the connection. It runs before the main window
// starts, so the window reads these rows when it opens the same database.
void fill(const QString &databasePath)
{
    platform::db::Database db;
    db.open({databasePath, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    {
        platform::db::Transaction t(db);
        tests::MagazineRecords r(t);
        // The id of CASA OGGI is kept because the update below and every queue row point at it;
        // the other two magazines are created without keeping their ids.
        const int casa = r.magazine("CASA OGGI", "redazione@casaoggi.it", 10, 15,
                                    QStringLiteral("Da pubblicare sul numero di maggio."));
        r.magazine("ABITARE IN CITTÀ", "annunci@abitareincitta.it", 8, 30);
        r.magazine("IL MERCATINO DELLA CASA", "casa@mercatino.it", 20, 7,
                   QStringLiteral("Inserzioni gratuite."));
        // Only CASA OGGI gets a last sending time and a fax number. The time is a fixed value, so
        // the list shows the same text on every run.
        platform::db::executeStatement(
            t, QStringLiteral("update RIVISTE set DATA_ULT_INVIO=?, FAX=? where ID=?"),
            {QDateTime(QDate(2024, 3, 10), QTime(16, 45)), QStringLiteral("051 654321"), casa});
        // Visibility and photo are "S"/"N" flags kept as C strings and turned into QString when
        // each listing is written.
        const struct {
            const char *town;
            const char *reference;
            double rooms;
            double price;
            const char *visible;
            const char *photo;
        } listings[] = {
            {"BOLOGNA", "B-101", 2, 165000, "S", "S"},  {"BOLOGNA", "B-114", 2, 149000, "S", "N"},
            {"BOLOGNA", "V-12/B", 3, 238000, "N", "S"}, {"MODENA", "M-7", 3, 199000, "S", "S"},
            {"MODENA", "M-21", 4.5, 310000, "S", "S"},
        };
        // Each listing is created and then queued on CASA OGGI with its own photo flag. This makes
        // CASA OGGI the only magazine with a queue, five rows long.
        for (const auto &l : listings) {
            const int id = r.listing(QString::fromUtf8(l.town), QString::fromUtf8(l.reference),
                                     l.rooms, l.price, QString::fromLatin1(l.visible),
                                     QStringLiteral("Luminoso, con terrazzo."));
            r.queue(casa, id, QString::fromLatin1(l.photo));
        }
        // Without this commit the rows are dropped when the transaction ends, and the windows
        // would show empty lists.
        t.commit();
    }
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    desk::shell::ZelkApplication app(argc, argv);
    // With no argument the files go to the current folder, and any argument after the first is
    // ignored.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    tests::ProgramFolder folder;
    // installDatabase returns the database path, so the sample rows are in place before the window
    // is built from this folder.
    fill(folder.installDatabase());
    // The local SMTP sink listens on its own port, and the two options below point the program's
    // mail settings at it.
    tests::SmtpSink sink;
    folder.setOption(QStringLiteral("SMTP_SERVER"), QStringLiteral("127.0.0.1"));
    folder.setOption(QStringLiteral("SMTP_PORT"), int(sink.port()));
    folder.setOption(QStringLiteral("AZ_RAGSOC"), QStringLiteral("Agenzia Città"));
    folder.setOption(QStringLiteral("AZ_EMAIL"), QStringLiteral("info@agenzia.it"));

    desk::shell::TFormMain window(tests::startedIn(folder));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    // The first pause is longer than the later ones, giving the main window time to finish drawing
    // before the first shot.
    settle(800);

    window.menu().gestioneRiviste->trigger();
    settle();
    auto *list = desk::common::findChildForm<outbound::magazines::TFormGestioneRiviste>();
    // If the list form is not found, ok becomes false and no file is written, because the && stops
    // before save.
    bool ok = list && save(window, out + QStringLiteral("/magazine-list.png"));

    if (list) {
        // Opens the editor on the list's current row, which is the first magazine when nothing
        // else has been selected.
        list->editCurrentMagazine();
        settle();
        ok = save(window, out + QStringLiteral("/magazine-editor.png")) && ok;
    }
    // Closing every child form leaves the sending window alone in front for its shot.
    window.menu().chiudiTutto->trigger();
    settle();

    window.menu().invioAnnunciRiviste->trigger();
    auto *sending = desk::common::findChildForm<outbound::magazines::TFormInvioAnnunciARiviste>();
    // The loop waits up to 20 s in 100 ms steps until the sending window is ready. On timeout it
    // does not stop: the magazine is chosen and the shot is taken anyway.
    const QDeadlineTimer ready(20000);
    while (sending && !sending->isReady() && !ready.hasExpired())
        settle(100);
    // The magazine with a queue: CASA OGGI, second in name order.
    if (sending)
        sending->chooseMagazine(1);
    // Gives the chosen magazine's queue time to show before the shot.
    settle(500);
    ok = sending && save(window, out + QStringLiteral("/magazine-sending.png")) && ok;
    window.menu().chiudiTutto->trigger();
    settle();

    // The editor opened from the list, with the agenda open before both: once the editor is
    // closed, the list comes back in front.
    window.menu().consultazioneAgenda->trigger();
    // The agenda is opened first, so the list and then the editor are opened over it.
    settle(500);
    window.menu().gestioneRiviste->trigger();
    settle();
    list = desk::common::findChildForm<outbound::magazines::TFormGestioneRiviste>();
    if (list) {
        list->editCurrentMagazine();
        settle();
        // The editor is closed only if it is found. The shot below is still taken when it is
        // missing.
        if (auto *editor = desk::common::findChildForm<outbound::magazines::TFormInsVarRiviste>())
            editor->close();
        settle(500);
    }
    // This shot must show the list in front of the agenda after the editor has closed.
    ok = list && save(window, out + QStringLiteral("/magazine-editor-closed.png")) && ok;
    return ok ? 0 : 1;
}
