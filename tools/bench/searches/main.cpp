// zelk-bench-searches: the listing search in the main window over a seeded agency, and how long
// a user waits for it: the opening on a filled MemTableAnnunci, each change of a filter
// control until the grid is repainted, and title-click sorts until the grid is repainted.
// Run from the build folder (offscreen unless QT_QPA_PLATFORM says otherwise):
//   build/tools/zelk-bench-searches [--listings N] [--seed N] [--repeat N]
#include "../matching/AgencyGenerator.h"
#include "../matching/BenchPaths.h"

#include "BuildSettings.h"

#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/searches/SearchGrid.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/StartSequence.h"
#include "desk/shell/TFormMain.h"
#include "desk/shell/ZelkApplication.h"

#include "platform/db/Database.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using desk::listings::TFormRicercaAnnunci;

namespace {

// Converts the timer's nanoseconds to milliseconds, for example 2,500,000 ns gives 2.5 ms; the
// timer keeps running, so it reads the time since the last start or restart.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Five rounds of flushing deferred deletions and pending events, so that a closed form and the
// objects it scheduled with deleteLater are gone before the next measurement; the handlers of one
// round may post events that only a later round runs.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// One step as the user sees it: the change, the events it posts, the grid drawn again.
double timeStep(TFormRicercaAnnunci &form, const std::function<void()> &step)
{
    // The measure covers the step, the events it posted (drained by a single processEvents), and a
    // synchronous repaint of the grid's viewport; repaint draws at once, where update would only
    // post, so the painting time is included.
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    form.grid()->viewport()->repaint();
    return msSince(timer);
}

// A measured series: its label and each run's time in milliseconds, in the order taken; `name` is
// a plain pointer and must outlive the series, as the string literals used here do.
struct Series {
    const char *name;
    std::vector<double> ms;
};

// Sorts a copy and takes the element at size/2 as the median: with 5 runs that is index 2, the
// middle one; with 4 runs it is index 2, the upper of the two middle ones. An empty series prints
// 0 for both values, and the target counts as met only when the worst run is strictly below it.
void print(const Series &s, double target)
{
    std::vector<double> v = s.ms;
    std::sort(v.begin(), v.end());
    const double median = v.empty() ? 0 : v[v.size() / 2];
    const double worst = v.empty() ? 0 : v.back();
    std::printf("  %-44s %4zu runs  median %8.1f ms  worst %8.1f ms  (target %.0f ms: %s)\n",
                s.name, v.size(), median, worst, target, worst < target ? "met" : "MISSED");
}

// Sends a single Return key press synchronously to the widget, with no key release, as a user
// confirming a typed value.
void pressEnter(QWidget *edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

// Each filter control of the bar changed in turn, as the user does it, and back.
Series filterChanges(TFormRicercaAnnunci &form, int repeat)
{
    // Per pass: 3 status changes (ending on index 0), then for each of the five lists up to four
    // picks and one clear, three locality texts, and a set and a reset for each of the four spin
    // boxes. With every list holding at least four entries that is 3 + 25 + 3 + 8 = 39 runs.
    Series s{"change of a filter control", {}};
    desk::listings::ListingFilterBar *bar = form.filterBar();
    const auto box = [bar](const char *name) {
        return bar->findChild<QComboBox *>(QString::fromLatin1(name));
    };
    const auto spin = [bar](const char *name) {
        return bar->findChild<QDoubleSpinBox *>(QString::fromLatin1(name));
    };
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted by hand so that whatever is connected to it runs as after a real pick.
    const auto choose = [](QComboBox *list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    for (int r = 0; r < repeat; ++r) {
        QComboBox *status = box("ComboBoxStatoAnnunci");
        for (int index : {1, 2, 0})
            s.ms.push_back(timeStep(form, [&] { status->setCurrentIndex(index); }));
        for (const char *name : {"EditComune", "EditTipImmobile", "EditTipAnnuncio",
                                 "ComboBoxPriorita", "EditCliente"}) {
            QComboBox *list = box(name);
            // At most four picks per list, fewer when the list is shorter; an empty list gets
            // none, which also keeps the modulo below from dividing by zero.
            const int n = std::min(list->count(), 4);
            for (int i = 0; i < n; ++i)
                s.ms.push_back(timeStep(form, [&] { choose(list, (i * 7 + r) % list->count()); }));
            // Index -1 leaves the list with no selection, putting the filter back as it was before
            // the picks.
            s.ms.push_back(timeStep(form, [&] { choose(list, -1); }));
        }
        QComboBox *locality = box("EditLocalita");
        // The locality text grows one letter at a time and is then emptied.
        for (const QString &text : {QStringLiteral("C"), QStringLiteral("CE"), QString()})
            s.ms.push_back(timeStep(form, [&] { locality->lineEdit()->setText(text); }));
        for (const char *name : {"EditPrezzoMin", "EditPrezzoMax", "EditMqMin", "EditLocaliMax"}) {
            QDoubleSpinBox *edit = spin(name);
            // The two price boxes get 150000 and the square-metre and room boxes get 3; each one
            // is set back to 0 right after.
            const double value = QByteArray(name).contains("Prezzo") ? 150000 : 3;
            s.ms.push_back(timeStep(form, [&] {
                edit->setValue(value);
                pressEnter(edit);
            }));
            s.ms.push_back(timeStep(form, [&] {
                edit->setValue(0);
                pressEnter(edit);
            }));
        }
    }
    return s;
}

// Three clicks on each title (up, down, load order) and a click on another title while sorted.
Series titleClicks(TFormRicercaAnnunci &form, int repeat)
{
    // Per pass: three clicks on each of the eight titles, then one on PREZZO and three on CLIENTE,
    // which times a click on a new title while another sort is active; that is 8 × 3 + 4 = 28
    // runs.
    Series s{"title-click sort", {}};
    const QStringList fields = {"CLIENTE",   "PREZZO",           "COMUNE", "RIFERIMENTO",
                                "N_INCROCI", "DATA_INSERIMENTO", "MQ",     "LOCALITA"};
    for (int r = 0; r < repeat; ++r) {
        for (const QString &field : fields) {
            const int column = form.grid()->columnOfField(field);
            for (int click = 0; click < 3; ++click)
                s.ms.push_back(timeStep(form, [&] { form.DBGridAnnunciTitleClick(column); }));
        }
        const int first = form.grid()->columnOfField(QStringLiteral("PREZZO"));
        const int other = form.grid()->columnOfField(QStringLiteral("CLIENTE"));
        s.ms.push_back(timeStep(form, [&] { form.DBGridAnnunciTitleClick(first); }));
        s.ms.push_back(timeStep(form, [&] { form.DBGridAnnunciTitleClick(other); }));
        s.ms.push_back(timeStep(form, [&] { form.DBGridAnnunciTitleClick(other); }));
        s.ms.push_back(timeStep(form, [&] { form.DBGridAnnunciTitleClick(other); }));
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen only when no platform is set, so the bench can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window placements and sorts the bench stores stay out of the user's settings.
    QTemporaryDir home;
    // Set before the application object exists, so the settings it writes go into the temporary
    // folder, which is deleted when main returns.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    desk::shell::ZelkApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tempi della ricerca annunci su un'agenzia generata"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("listings"), QStringLiteral("annunci dell'agenzia"),
                      QStringLiteral("n"), QStringLiteral("20000")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("seme dei dati generati"),
                      QStringLiteral("seed"), QStringLiteral("20240315")});
    parser.addOption({QStringLiteral("repeat"), QStringLiteral("ripetizioni di ogni serie"),
                      QStringLiteral("n"), QStringLiteral("3")});
    parser.process(app);
    const int listings = parser.value(QStringLiteral("listings")).toInt();
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();
    // Repeat is at least 1: toInt returns 0 on a non-number, so `--repeat x` still runs each
    // series once. Listings and seed are taken as given.
    const int repeat = std::max(1, parser.value(QStringLiteral("repeat")).toInt());

    // Printed to give context for the timings; on a system without this file nothing is printed.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", load.readAll().trimmed().constData());

    const QString path = home.filePath(QStringLiteral("Zelk.fdb"));
    // The bench fills a copy in the fresh temporary folder, never the shipped file.
    if (!QFile::copy(QString::fromUtf8(bench::kShippedDatabase), path)) {
        std::fprintf(stderr, "Impossibile copiare il database %s\n", bench::kShippedDatabase);
        return 1;
    }
    // The copy gets owner read and write rights whatever the shipped file had, so the generator
    // can write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    desk::shell::StartResult start;
    start.database = std::make_unique<platform::db::Database>();
    // The password is passed as an empty string.
    start.database->open({path, QString::fromLatin1(build::databaseUser), QString()});
    {
        // The generator lives in its own block, so it is destroyed before the database is moved
        // into the window. With the default of 20000 listings, the next two sizes are 30000 and
        // 10000.
        tools::bench::AgencyGenerator generator(*start.database, seed);
        generator.generate({listings, listings * 3 / 2, listings / 2, 0.3, 40});
    }
    start.programFolder = home.path();
    start.dataFolder = home.filePath(QStringLiteral("Dati"));
    start.photoFolder = home.filePath(QStringLiteral("Foto"));
    QDir().mkpath(start.dataFolder);
    QDir().mkpath(start.photoFolder);
    // Integer division: 3 listings give 4 requests.
    std::printf("agency: %d listings (30 %% inactive), %d requests\n", listings, listings * 3 / 2);

    // The window takes `start` by move, and it is not touched afterwards.
    desk::shell::TFormMain window(std::move(start));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    // Showing the window is finished before the fill is timed.
    settle();

    desk::data::MemTable &table = window.dataModule()->memTableAnnunci();
    QElapsedTimer timer;
    timer.start();
    // The table is filled here and timed on its own, so that the opening series below measures
    // only the search form on an already filled table.
    table.open();
    std::printf("  %-44s %8.1f ms (not a target: the data module's fill)\n",
                "fill of MemTableAnnunci", msSince(timer));

    Series opening{"opening the search on the filled table", {}};
    // Each run opens the search from the menu and repaints its grid. All runs but the last close
    // the form and settle, so the next trigger opens a new one; the last form stays open for the
    // other series.
    for (int r = 0; r < repeat; ++r) {
        timer.restart();
        window.menu().ricercaAnnunci->trigger();
        auto *form = desk::common::findChildForm<TFormRicercaAnnunci>();
        QCoreApplication::processEvents();
        form->grid()->viewport()->repaint();
        opening.ms.push_back(msSince(timer));
        if (r + 1 < repeat) {
            form->close();
            settle();
        }
    }
    // The form left open by the last opening run.
    auto *form = desk::common::findChildForm<TFormRicercaAnnunci>();
    std::printf("  rows shown: %d of %d\n", table.visibleCount(), table.recordCount());
    // The targets of 200, 30 and 100 ms are checked against each series' worst run.
    print(opening, 200);
    print(filterChanges(*form, repeat), 30);
    print(titleClicks(*form, repeat), 100);
    // The filter changes again with the grid sorted on the client by a title click.
    const int client = table.columnIndex(QStringLiteral("CLIENTE"));
    // Clicks the CLIENTE title until the table's rows report sorting on that column, at most three
    // times, since the state left by titleClicks is not known; the table's column index and the
    // grid's column are looked up separately.
    for (int click = 0; click < 3 && table.rows()->sortColumn() != client; ++click)
        form->DBGridAnnunciTitleClick(form->grid()->columnOfField(QStringLiteral("CLIENTE")));
    Series sorted = filterChanges(*form, repeat);
    sorted.name = "change of a filter control, sorted";
    print(sorted, 30);
    // The form is closed and destroyed while the window and application still exist.
    form->close();
    settle();
    return 0;
}
