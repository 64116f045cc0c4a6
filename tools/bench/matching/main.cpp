// zelk-bench-matching: fills the in-memory tables of seeded agencies and prints how long each
// step takes and where the time of each fill goes, next to the same work done with one
// matching statement and two statistics statements per row (sampled), whose matches must be
// the tables' own. Run from the build folder:
//   build/tools/zelk-bench-matching [--size realistic|large|all] [--scale N[,N...]]
//                                   [--seed N] [--sample N] [--repeat N] [--keep FOLDER]
//                                   [--first-pairs N]
// --scale runs N times the large agency with N times the towns (1, 2, 4, 8), to show that
// the cost per record stays the same. --keep leaves the generated databases in FOLDER and
// reuses them in the next runs. --first-pairs N measures only the first pair of full fills after
// the start, in N fresh processes (1: in this one). SIGTERM, SIGINT or SIGHUP stop it cleanly.
#include "AgencyGenerator.h"
#include "BenchPaths.h"

#include "BuildSettings.h"

#include "desk/data/HeapTuning.h"
#include "desk/data/ListingMatchQuery.h"
#include "desk/data/ListingTableSource.h"
#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/RequestTableSource.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "desk/common/Progress.h"
#include "desk/common/TFormAttesa.h"
#include "desk/common/WindowPlacement.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StopSignals.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include <sys/resource.h>

using desk::data::MemTable;
using desk::data::MemTableView;
using platform::db::Query;
using platform::db::StopSignals;
using platform::db::Transaction;

namespace {

// The first SIGTERM, SIGINT or SIGHUP makes the next checkpoint throw Stopped, which unwinds to
// main() (the generated databases are closed and removed on the way); a second ends the
// process at once.
struct Stopped {
    int signal = 0;
};

void checkpoint()
{
    if (StopSignals::received())
        throw Stopped{StopSignals::receivedSignal()};
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void print(const char *what, double value, const char *unit = "ms")
{
    std::printf("  %-62s %10.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

// The page faults of the process so far (each a page of memory touched for the first time).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The processor time of the process (every thread) in milliseconds.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void printPhases(const desk::data::FillPhases &p)
{
    QString kept;
    if (p.requestsCaughtUp >= 0)
        kept = QStringLiteral("; the index's requests caught up, %1 read again")
                   .arg(p.requestsCaughtUp);
    else if (p.requestsKept)
        kept = QStringLiteral("; the index's requests kept");
    else if (p.listsKept)
        kept = QStringLiteral("; the lists' rows kept");
    std::printf("    database fetch %.0f (waited %.0f), text decoding %.0f, index build %.0f, "
                "matching %.0f, statistics %.0f, model hand-over %.0f, progress %.0f ms%s\n",
                p.fetch, p.readWall, p.decoding, p.index, p.matching, p.statistics, p.handOver,
                p.progress, qPrintable(kept));
}

// A save of one request on another attachment that changes nothing but the rows' versions:
// for the fills, a change all the same.
void touchARequest(platform::db::Database &db, int requestId)
{
    Transaction t(db);
    for (const char *sql : {"update RICHIESTE set PREZZO_MAX=PREZZO_MAX where ID_RICHIESTA=?",
                            "update RICHIESTE_COMUNI set ID_COMUNE=ID_COMUNE where "
                            "ID_RICHIESTA=?"}) {
        Query q(t, QString::fromLatin1(sql));
        q.bindInt(0, requestId);
        q.execute();
    }
    t.commit();
}

// Saves of the first count requests (by ID) on another attachment, changing nothing but the
// rows' versions, as a bulk change from the SQL console or a repair script does.
void rewriteRequests(platform::db::Database &db, const QList<int> &ids, int count)
{
    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    Transaction t(db);
    Query q(t, QStringLiteral("update RICHIESTE set PREZZO_MAX=PREZZO_MAX where ID_RICHIESTA<=?"));
    q.bindInt(0, sorted.value(std::min(count, int(sorted.size())) - 1));
    q.execute();
    t.commit();
}

// One table opened whole, the time it took.
double timeOpen(MemTable &table, const MemTableView &view)
{
    checkpoint();
    table.close();
    table.setView(view);
    QElapsedTimer timer;
    timer.start();
    table.open();
    return msSince(timer);
}

// Full fills repeated (the machine is shared: the best is the figure of the code, the median
// that of the moment), with the phases of the best.
struct Fill {
    double best = 0;
    double median = 0;
    double cpu = 0; // of the best
    desk::data::FillPhases phases;
};

Fill timeFills(MemTable &table, int repeats)
{
    std::vector<double> times;
    Fill f;
    for (int i = 0; i < repeats; ++i) {
        const double cpu = cpuMs();
        const double ms = timeOpen(table, MemTableView::fullList());
        times.push_back(ms);
        if (i == 0 || ms < f.best) {
            f.best = ms;
            f.cpu = cpuMs() - cpu;
            f.phases = table.lastFillPhases();
        }
    }
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    return f;
}

void printFill(const char *table, const Fill &f, int repeats)
{
    std::printf(
        "  %-62s %10.1f ms\n",
        qPrintable(
            QStringLiteral("full fill of %1 (best of %2)").arg(QLatin1String(table)).arg(repeats)),
        f.best);
    std::printf("    median %.0f ms; processor time of the best %.0f ms\n", f.median, f.cpu);
    printPhases(f.phases);
}

QList<int> sampleOf(const QList<int> &ids, int count, std::mt19937 &engine)
{
    QList<int> out = ids;
    std::shuffle(out.begin(), out.end(), engine);
    return out.mid(0, count);
}

// The rows computed as three statements per row do it (the matching statement and the two
// statistics statements, each prepared afresh), over sample rows of the table; the time for
// all rows is extrapolated from them. Counts the rows whose statement finds the table's
// matches.
struct PerRow {
    double ms = 0;
    int rows = 0;
    int identical = 0;
};

template <class Build>
PerRow timeStatementsPerRow(platform::db::Database &db, const MemTable &table, int sample,
                            const char *key, const char *other, Build build)
{
    PerRow out;
    Transaction t(db, platform::db::TransactionMode::ReadOnly);
    const int n = std::min(sample, table.recordCount());
    QElapsedTimer timer;
    double ms = 0;
    for (int i = 0; i < n; ++i) {
        checkpoint();
        const int row = int(qint64(i) * table.recordCount() / n);
        const int id = table.recordId(row);
        timer.start();
        const QList<int> matches = build(id).run(t);
        Query last(t, QStringLiteral("select max(DATA_ORA) DATA_ULT_INVIO from RICHIESTE_EMAIL "
                                     "where %1=:ID")
                          .arg(QString::fromLatin1(key)));
        last.bindInt(QStringLiteral("ID"), id);
        last.execute();
        last.next();
        Query count(t, QStringLiteral("select count(distinct %1) N_INVII from RICHIESTE_EMAIL "
                                      "where %2=:ID")
                           .arg(QString::fromLatin1(other), QString::fromLatin1(key)));
        count.bindInt(QStringLiteral("ID"), id);
        count.execute();
        count.next();
        ms += msSince(timer);
        out.identical += matches == table.matchIds(row) ? 1 : 0;
    }
    t.commit();
    out.rows = n;
    out.ms = n == 0 ? 0 : ms * double(table.recordCount()) / n;
    return out;
}

class QuietProgress : public desk::common::Progress {
public:
    void start(const QString &, int) override {}
    void step() override {}
    void finish() noexcept override {}
};

// The progress window the main window gives the data module: its own child, when one is
// shown.
std::unique_ptr<desk::common::Progress> progressWindow()
{
    return std::make_unique<desk::common::TFormAttesa>(desk::common::mainWindow());
}

// The pair a user waits for when opening the first search after the program starts: the
// data module's first fills, with its progress window.
struct FirstPair {
    double wall = 0;
    double listings = 0;
    double requests = 0;
    double cpu = 0;
    double warmUp = 0; // the module made, its readers warmed up
    long faults = 0;
    desk::data::FillPhases listingPhases, requestPhases;
};

FirstPair timeFirstPair(platform::db::Database &db)
{
    // The module is made as the program starts, and then the main window is shown (a stand-in
    // of its size here: the progress windows are centred on it, and find the widgets' style
    // ready as in the program). The first search is opened once the readers' warm-up of the
    // start has ended (it takes a fraction of the time the main window takes to appear and be
    // used).
    QElapsedTimer warming;
    warming.start();
    desk::data::TDataModuleQueryComposte module(db, progressWindow);
    QWidget mainWindow;
    mainWindow.resize(1024, 740);
    desk::common::setMainWindow(&mainWindow);
    const auto noMainWindow = qScopeGuard([] { desk::common::setMainWindow(nullptr); });
    mainWindow.show();
    QCoreApplication::processEvents();
    module.readers().settle();
    FirstPair f;
    f.warmUp = msSince(warming);
    const double cpu = cpuMs();
    const long faults = minorFaults();
    f.listings = timeOpen(module.memTableAnnunci(), MemTableView::fullList());
    f.listingPhases = module.memTableAnnunci().lastFillPhases();
    f.requests = timeOpen(module.memTableRichieste(), MemTableView::fullList());
    f.requestPhases = module.memTableRichieste().lastFillPhases();
    f.wall = f.listings + f.requests;
    f.cpu = cpuMs() - cpu;
    f.faults = minorFaults() - faults;
    return f;
}

struct Scenario {
    QString name;
    QString file; // the kept database's name
    tools::bench::AgencyGenerator::Size size;
    int sample = 0; // rows measured three statements per row; 0: none
};

void run(const Scenario &s, unsigned seed, const QString &keepIn, int repeats, bool firstOnly)
{
    QTemporaryDir dir;
    const QString path = keepIn.isEmpty() ? dir.filePath(QStringLiteral("Zelk.fdb"))
                                          : keepIn + u'/' + s.file + QStringLiteral(".fdb");
    const bool reuse = !keepIn.isEmpty() && QFile::exists(path);
    if (!reuse && !QFile::copy(QString::fromUtf8(bench::kShippedDatabase), path)) {
        std::fprintf(stderr, "Impossibile copiare il database %s\n", bench::kShippedDatabase);
        std::exit(1);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    platform::db::Database db;
    db.open({path, QString::fromLatin1(build::databaseUser), QString()});

    const tools::bench::AgencyGenerator::Size &size = s.size;
    const int records = size.listings + size.requests;
    std::printf("\n%s: %d listings (%.0f %% inactive), %d requests, %d messages sent, "
                "%d towns\n",
                qPrintable(s.name), size.listings, size.inactiveShare * 100, size.requests,
                size.messages, size.towns);
    QElapsedTimer timer;
    timer.start();
    tools::bench::AgencyGenerator generator(db, seed);
    if (reuse) {
        generator.readIds();
        std::printf("  reusing %s\n", qPrintable(path));
    } else {
        generator.generate(size, &checkpoint);
        print("generating the agency", msSince(timer));
    }

    {
        const FirstPair first = timeFirstPair(db);
        print("first pair of full fills after the start (data module)", first.wall);
        std::printf("    MemTableAnnunci %.0f ms, MemTableRichieste %.0f ms; processor time "
                    "%.0f ms\n",
                    first.listings, first.requests, first.cpu);
        printPhases(first.listingPhases);
        printPhases(first.requestPhases);
        std::printf("    before them: the data module made, the main window shown and the readers "
                    "warmed up in %.0f ms; "
                    "during them %ld page faults (%.0f MB touched for the first time)\n",
                    first.warmUp, first.faults, double(first.faults) * 4.0 / 1024.0);
    }
    if (firstOnly) {
        db.close();
        return;
    }
    const long before = residentKb();
    double listingFill = 0, requestFill = 0;
    {
        // The tables as the data module makes them, sharing their match data, with a progress
        // that shows nothing.
        desk::data::MatchData data;
        desk::data::ListingTableSource listingSource(db, &data);
        desk::data::RequestTableSource requestSource(db, &data);
        const auto quiet = [] { return std::make_unique<QuietProgress>(); };
        MemTable annunci(listingSource, quiet);
        MemTable richieste(requestSource, quiet);
        // Their first fills: nothing known of earlier reads, the workers attach.
        print("first full fill of MemTableAnnunci", timeOpen(annunci, MemTableView::fullList()));
        print("first full fill of MemTableRichieste",
              timeOpen(richieste, MemTableView::fullList()));
        const Fill listings = timeFills(annunci, repeats);
        const Fill requests = timeFills(richieste, repeats);
        listingFill = listings.best;
        requestFill = requests.best;
        printFill("MemTableAnnunci", listings, repeats);
        printFill("MemTableRichieste", requests, repeats);
        const long tables = residentKb() - before;
        print("both full fills", listingFill + requestFill);
        std::printf("    median %.0f ms\n", listings.median + requests.median);
        print("both full fills per 1,000 records", (listingFill + requestFill) * 1000 / records);
        {
            // What the snapshot of the requests buys: pairs of full fills that keep what
            // nothing changed of (on), back to back with pairs after a bulk change that leaves
            // nothing to keep (off): every request rewritten (read whole at once) and a list
            // row saved (every list read again). The processor time of the process (the
            // embedded engine's included) is what a loaded machine does not stretch.
            std::vector<double> on, off, onCpu, offCpu;
            for (int i = 0; i < repeats; ++i) {
                double cpu = cpuMs();
                on.push_back(timeOpen(annunci, MemTableView::fullList()) +
                             timeOpen(richieste, MemTableView::fullList()));
                onCpu.push_back(cpuMs() - cpu);
                rewriteRequests(db, generator.requestIds(), int(generator.requestIds().size()));
                touchARequest(db, generator.requestIds().value(i));
                cpu = cpuMs();
                off.push_back(timeOpen(annunci, MemTableView::fullList()) +
                              timeOpen(richieste, MemTableView::fullList()));
                offCpu.push_back(cpuMs() - cpu);
            }
            for (std::vector<double> *v : {&on, &off, &onCpu, &offCpu})
                std::sort(v->begin(), v->end());
            print("both full fills, snapshot on (nothing changed since)", on.front());
            std::printf("    median %.0f ms\n", on[on.size() / 2]);
            print("both full fills, snapshot off (nothing left to keep)", off.front());
            std::printf("    median %.0f ms\n", off[off.size() / 2]);
            print("gain of the snapshot, best pairs",
                  (off.front() - on.front()) * 100 / off.front(), "%");
            print("gain of the snapshot, median pairs",
                  (off[off.size() / 2] - on[on.size() / 2]) * 100 / off[off.size() / 2], "%");
            std::printf("    processor time of the pairs, least: on %.0f ms, off %.0f ms "
                        "(gain %.1f %%)\n",
                        onCpu.front(), offCpu.front(),
                        (offCpu.front() - onCpu.front()) * 100 / offCpu.front());
        }
        // The same after another seat saved requests before each pair.
        const auto afterChanges = [&](const char *what, const std::function<void(int)> &change) {
            std::vector<double> pairs, cpus;
            desk::data::FillPhases listingPhases, requestPhases;
            for (int i = 0; i < repeats; ++i) {
                change(i);
                const double cpu = cpuMs();
                const double l = timeOpen(annunci, MemTableView::fullList());
                const desk::data::FillPhases lp = annunci.lastFillPhases();
                const double q = timeOpen(richieste, MemTableView::fullList());
                if (pairs.empty() || l + q < *std::min_element(pairs.begin(), pairs.end())) {
                    listingPhases = lp;
                    requestPhases = richieste.lastFillPhases();
                }
                pairs.push_back(l + q);
                cpus.push_back(cpuMs() - cpu);
            }
            std::sort(pairs.begin(), pairs.end());
            std::sort(cpus.begin(), cpus.end());
            print(what, pairs.front());
            std::printf("    median %.0f ms; least processor time %.0f ms; the phases of the "
                        "best pair:\n",
                        pairs[pairs.size() / 2], cpus.front());
            printPhases(listingPhases);
            printPhases(requestPhases);
        };
        const QList<int> &requestIds = generator.requestIds();
        afterChanges("both full fills after another seat saved a request",
                     [&](int i) { touchARequest(db, requestIds.value(i)); });
        // As many as the catch-up reads again at most, and every one (read whole).
        const int limit = desk::data::RequestSnapshot::catchUpLimit(requestIds.size());
        afterChanges(qPrintable(QStringLiteral("both full fills after %1 requests saved "
                                               "elsewhere")
                                    .arg(limit)),
                     [&](int) { rewriteRequests(db, requestIds, limit); });
        afterChanges("both full fills after all requests were rewritten elsewhere",
                     [&](int) { rewriteRequests(db, requestIds, int(requestIds.size())); });

        std::mt19937 engine(seed);
        const int refreshes = 100;
        QElapsedTimer r;
        r.start();
        for (int id : sampleOf(generator.listingIds(), refreshes, engine))
            annunci.refreshRow(id);
        print("single-row refresh of a listing (mean of 100)", msSince(r) / refreshes);
        r.restart();
        for (int id : sampleOf(generator.requestIds(), refreshes, engine))
            richieste.refreshRow(id);
        print("single-row refresh of a request (mean of 100)", msSince(r) / refreshes);

        // A filter that leaves scattered rows of a sorted grid, then its clearing.
        annunci.sortBy(QStringLiteral("PREZZO"), Qt::AscendingOrder);
        desk::data::RowFilter filter;
        filter.add(QStringLiteral("PRIORITA"), desk::data::RowFilter::Op::Equal, 3);
        r.restart();
        annunci.setFilter(filter);
        const int shown = annunci.visibleCount();
        const double filtered = msSince(r);
        r.restart();
        annunci.clearFilter();
        const int all = annunci.visibleCount();
        const double cleared = msSince(r);
        std::printf("  %-62s %10.1f ms\n",
                    qPrintable(QStringLiteral("filter of MemTableAnnunci to %1 of %2 sorted rows")
                                   .arg(shown)
                                   .arg(all)),
                    filtered);
        print("clearing that filter", cleared);
        annunci.removeSort();

        // Each time from the full list, as a search's "Mostra Incroci" opens it.
        const auto view = [&](MemTable &table, const QList<int> &ids, const char *what) {
            std::vector<double> times;
            desk::data::FillPhases best;
            for (int i = 0; i < repeats; ++i) {
                timeOpen(table, MemTableView::fullList());
                times.push_back(
                    timeOpen(table, MemTableView::ofRecords(sampleOf(ids, 1000, engine))));
                if (times.back() <= *std::min_element(times.begin(), times.end()))
                    best = table.lastFillPhases();
            }
            std::sort(times.begin(), times.end());
            std::printf(
                "  %-62s %10.1f ms\n",
                qPrintable(QStringLiteral("opening a 1,000-ID match view of %1 (best of %2)")
                               .arg(QLatin1String(what))
                               .arg(repeats)),
                times.front());
            std::printf("    median %.0f ms\n", times[times.size() / 2]);
            printPhases(best);
        };
        view(annunci, generator.listingIds(), "listings");
        view(richieste, generator.requestIds(), "requests");
        print("resident memory of both open tables", double(tables) / 1024.0, "MB");

        if (s.sample > 0) {
            timeOpen(annunci, MemTableView::fullList());
            timeOpen(richieste, MemTableView::fullList());
            const PerRow l = timeStatementsPerRow(
                db, annunci, s.sample, "ID_ANNUNCIO_IMMOBILE", "ID_RICHIESTA",
                [](int id) { return desk::data::ListingMatchQuery::buildStored(id); });
            const PerRow q = timeStatementsPerRow(
                db, richieste, s.sample, "ID_RICHIESTA", "ID_ANNUNCIO_IMMOBILE",
                [](int id) { return desk::data::RequestMatchQuery::buildStored(id); });
            std::printf("  three statements per row (%d rows each, extrapolated):\n", l.rows);
            print("  MemTableAnnunci", l.ms);
            print("  MemTableRichieste", q.ms);
            print("  ratio, both", (l.ms + q.ms) / (listingFill + requestFill), "x");
            std::printf("  %-62s %6d of %d\n", "  rows whose statement finds the table's matches",
                        l.identical + q.identical, l.rows + q.rows);
        }
    }
    {
        // A second module's first pair in the same process: the first pair's steps, with what
        // the process has warmed by now; the warm-up is waited for as in the first pair.
        const FirstPair again = timeFirstPair(db);
        print("first pair of a second data module, with its progress window", again.wall);
        std::printf("    processor time %.0f ms; before it, the module made, the main window "
                    "shown and the readers warmed up in %.0f ms\n",
                    again.cpu, again.warmUp);
    }
    print("resident memory of the process", double(residentKb()) / 1024.0, "MB");
    db.close();
}

// The first pair after the start, each time in a fresh process of this program (run with the
// same arguments and --first-pairs 1), so that nothing of an earlier fill is warm but the
// system's file cache. Without a kept folder the databases are made in a temporary one, by a
// run that is not counted.
int timeFirstPairs(QStringList arguments, QString keep, const std::vector<Scenario> &scenarios,
                   int runs)
{
    QTemporaryDir made;
    const QString program = arguments.takeFirst();
    const qsizetype at = arguments.indexOf(QStringLiteral("--first-pairs"));
    if (at >= 0 && at + 1 < arguments.size())
        arguments[at + 1] = QStringLiteral("1");
    if (keep.isEmpty()) {
        keep = made.path();
        arguments << QStringLiteral("--keep") << keep;
    }
    bool missing = false;
    for (const Scenario &s : scenarios)
        missing = missing || !QFile::exists(keep + u'/' + s.file + QStringLiteral(".fdb"));
    // Per scenario, in its order: the wall and processor times of each run.
    std::vector<std::vector<double>> walls(scenarios.size()), cpus(scenarios.size());
    const QRegularExpression pairLine(
        QStringLiteral("first pair of full fills after the start \\(data module\\) +([0-9.]+) ms"));
    const QRegularExpression cpuLine(QStringLiteral("processor time ([0-9.]+) ms"));
    for (int run = missing ? -1 : 0; run < runs; ++run) {
        checkpoint();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        // Generating the large agency takes about a minute on a quiet machine.
        if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
            std::fprintf(stderr, "La misura in un processo nuovo non è riuscita\n");
            return 1;
        }
        if (run < 0)
            continue;
        size_t scenario = 0;
        bool pairSeen = false;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (const QRegularExpressionMatch m = pairLine.match(text);
                m.hasMatch() && scenario < scenarios.size()) {
                walls[scenario].push_back(m.captured(1).toDouble());
                pairSeen = true;
            } else if (const QRegularExpressionMatch c = cpuLine.match(text);
                       c.hasMatch() && pairSeen) {
                cpus[scenario++].push_back(c.captured(1).toDouble());
                pairSeen = false;
            }
        }
    }
    for (size_t i = 0; i < scenarios.size(); ++i) {
        std::vector<double> &w = walls[i];
        std::vector<double> &c = cpus[i];
        if (w.empty() || c.empty())
            continue;
        std::sort(w.begin(), w.end());
        std::sort(c.begin(), c.end());
        std::printf("\n%s, %d fresh processes:\n", qPrintable(scenarios[i].name), int(w.size()));
        print("first pair of full fills after the start, best", w.front());
        print("first pair of full fills after the start, median", w[w.size() / 2]);
        std::printf("    processor time: least %.0f ms, median %.0f ms\n", c.front(),
                    c[c.size() / 2]);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StopSignals::install();
    // As the program sets its allocator at start.
    desk::data::HeapTuning::atProgramStart();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tempi del calcolo degli incroci su agenzie generate"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("size"), QStringLiteral("realistic, large o all"),
                      QStringLiteral("size"), QStringLiteral("all")});
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("N volte l'agenzia grande con N volte i comuni (anche "
                                     "più valori separati da virgole: 1,2,4,8)"),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("seme dei dati generati"),
                      QStringLiteral("seed"), QStringLiteral("20240315")});
    parser.addOption({QStringLiteral("sample"),
                      QStringLiteral("righe misurate a tre istruzioni per riga sulle agenzie "
                                     "grandi (il resto è stimato); 0: nessuna"),
                      QStringLiteral("rows"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("repeat"),
                      QStringLiteral("riempimenti completi misurati per tabella (il migliore e "
                                     "il mediano)"),
                      QStringLiteral("N"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("keep"),
                      QStringLiteral("cartella dove lasciare i database generati e "
                                     "riprenderli"),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("first-pairs"),
                      QStringLiteral("solo la prima coppia di riempimenti dopo l'avvio, misurata "
                                     "in N processi nuovi (il migliore e il mediano)"),
                      QStringLiteral("N")});
    parser.process(app);
    const QString keep = parser.value(QStringLiteral("keep"));
    if (!keep.isEmpty() && !QDir().mkpath(keep)) {
        std::fprintf(stderr, "Impossibile creare la cartella %s\n", qPrintable(keep));
        return 1;
    }
    const QString size = parser.value(QStringLiteral("size"));
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();
    const int sample = parser.value(QStringLiteral("sample")).toInt();
    const int repeats = std::max(1, parser.value(QStringLiteral("repeat")).toInt());

    using Size = tools::bench::AgencyGenerator::Size;
    const Size large{20000, 30000, 10000, 0.3, 40};
    std::vector<Scenario> scenarios;
    if (parser.isSet(QStringLiteral("scale"))) {
        for (const QString &n : parser.value(QStringLiteral("scale")).split(u',')) {
            const int k = std::max(1, n.toInt());
            scenarios.push_back(
                {QStringLiteral("Large agency x%1").arg(k),
                 k == 1 ? QStringLiteral("large") : QStringLiteral("large-x%1").arg(k),
                 {large.listings * k, large.requests * k, large.messages * k, large.inactiveShare,
                  large.towns * k},
                 sample});
        }
    } else {
        // The realistic agency is measured three statements per row whole.
        if (size == u"realistic" || size == u"all")
            scenarios.push_back({QStringLiteral("Realistic agency"),
                                 QStringLiteral("realistic"),
                                 {2000, 3000, 1000, 0.3, 40},
                                 sample == 0 ? 0 : 3000});
        if (size == u"large" || size == u"all")
            scenarios.push_back(
                {QStringLiteral("Large agency"), QStringLiteral("large"), large, sample});
    }

    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", load.readAll().trimmed().constData());
    const int firstPairs = parser.value(QStringLiteral("first-pairs")).toInt();
    const bool firstOnly = parser.isSet(QStringLiteral("first-pairs"));
    if (firstPairs > 1)
        return timeFirstPairs(app.arguments(), keep, scenarios, firstPairs);
    try {
        for (const Scenario &s : scenarios)
            run(s, seed, keep, repeats, firstOnly);
    } catch (const Stopped &stopped) {
        std::printf("\nstopped by signal %d\n", stopped.signal);
        return 128 + stopped.signal;
    }
    return 0;
}
