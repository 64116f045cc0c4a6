// zelk-bench-request-searches: on a seeded large agency (30,000 requests, 20,000 clients)
// prints how long a filter change of the request search takes on MemTableRichieste (filter
// and count of the rows shown, then a repaint of the grid), and how long each letter typed
// into a client search edit takes (the query read afresh, then a repaint of the grid). Run
// from the build folder (offscreen unless QT_QPA_PLATFORM says otherwise):
//   build/tools/zelk-bench-request-searches [--seed N]
#include "tools/bench/matching/AgencyGenerator.h"
#include "tools/bench/matching/BenchPaths.h"

#include "BuildSettings.h"

#include "desk/clients/ClientSearchModel.h"
#include "desk/common/Progress.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/RequestTableSource.h"
#include "desk/requests/RequestSearchFilter.h"

#include "platform/db/Database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times, on a seeded agency written into a temporary copy of the shipped database, how long the
// request and client searches take to react. Progress calls are discarded here, so filling the
// MemTable of requests measures only the load. The MemTable is filled once and then gets a fixed
// list of filter changes, first in load order and then sorted on the client. After that,
// ClientSearchModel is reloaded for each typed prefix under four sort settings, and for each
// prefix of a phone number. A single timer is restarted before each measured step, and print
// reduces each series to its median and its worst run.
class QuietProgress : public desk::common::Progress {
public:
    void start(const QString &, int) override {}
    void step() override {}
    void finish() noexcept override {}
};

double msSince(const QElapsedTimer &timer)
{
    // nsecsElapsed gives nanoseconds, so dividing by 1e6 keeps sub-millisecond precision in the
    // result.
    return double(timer.nsecsElapsed()) / 1e6;
}

void print(const char *what, const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // The median is the element at size/2 of the sorted copy, so with an even count it takes the
    // upper of the two middle runs: with 120 runs it is index 60.
    std::printf("  %-52s median %7.1f ms   worst %7.1f ms   (%zu runs)\n", what,
                sorted[sorted.size() / 2], sorted.back(), sorted.size());
}

// Paints the grid's visible cells now.
void repaint(QTableView &grid)
{
    // grab renders the viewport into a pixmap straight away, which forces a synchronous paint even
    // on the offscreen platform.
    grid.viewport()->grab();
}

} // namespace

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM value is left as it is, so a real display can still be chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tempi dei filtri della ricerca richieste e della ricerca clienti"));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("seed"), QStringLiteral("seme"), QStringLiteral("N"), QStringLiteral("1")});
    parser.process(app);
    // The default is 1, and a value that is not a number reads as 0.
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zelk.fdb"));
    // The benchmark works on a copy, so the generated rows never reach the shipped file.
    if (!QFile::copy(QString::fromUtf8(bench::kShippedDatabase), path)) {
        std::fprintf(stderr, "Impossibile copiare il database %s\n", bench::kShippedDatabase);
        return 1;
    }
    // The copy is made owner-readable and writable so the generator can write to it even when the
    // shipped file is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    platform::db::Database db;
    db.open({path, QString::fromLatin1(build::databaseUser), QString()});
    QElapsedTimer timer;
    timer.start();
    tools::bench::AgencyGenerator generator(db, seed);
    // 30,000 listings and 30,000 requests give 20,000 clients.
    generator.generate({30000, 30000, 10000, 0.3, 40});
    std::printf("generating the agency: %.0f ms\n", msSince(timer));

    desk::data::RequestTableSource source(db);
    // The factory hands the table a progress object that does nothing, so reporting progress adds
    // no time to the fill.
    desk::data::MemTable requests(source, [] { return std::make_unique<QuietProgress>(); });
    timer.restart();
    requests.open();
    std::printf("filling MemTableRichieste (%d rows): %.0f ms\n\nRequest search\n",
                requests.recordCount(), msSince(timer));

    QTableView requestGrid;
    requestGrid.setModel(requests.rows());
    requestGrid.resize(1000, 400);
    requestGrid.show();
    // One paint happens before any timing, so the first filter change does not also pay for the
    // grid's first layout and paint.
    repaint(requestGrid);

    using desk::requests::RequestFilterValues;
    std::vector<RequestFilterValues> changes;
    // Each of the 20 rounds appends six values because v carries over: minimum price, then minimum
    // plus maximum, then both plus a client. For i = 2 these are 60,000, 390,000 and the client of
    // row 194.
    for (int i = 0; i < 20; ++i) {
        RequestFilterValues v;
        v.priceMin = 50000 + 5000 * i;
        changes.push_back(v);
        v.priceMax = 400000 - 5000 * i;
        changes.push_back(v);
        v.clientId = requests.value(i * 97, QStringLiteral("ID_CLIENTE")).toInt();
        changes.push_back(v);
        // The reset drops the price and client fields, so the last-day and town changes are tested
        // without them.
        v = {};
        v.to = QDate::currentDate().addDays(-i);
        changes.push_back(v);
        // Only the text before the first comma is kept, so a single town is used from a row with
        // several.
        v.town = requests.value(i * 131, QStringLiteral("COMUNI")).toString().section(u',', 0, 0);
        changes.push_back(v);
        changes.push_back({});
    }
    std::vector<double> filterTimes, paintTimes;
    const auto change = [&](const RequestFilterValues &v) {
        timer.restart();
        requests.setFilter(desk::requests::RequestSearchFilter::build(v));
        // The count of shown rows falls inside the filter timing, so any work it triggers is
        // measured with the filter.
        const int shown = requests.visibleCount();
        filterTimes.push_back(msSince(timer));
        timer.restart();
        repaint(requestGrid);
        paintTimes.push_back(msSince(timer));
        Q_UNUSED(shown);
    };
    for (const RequestFilterValues &v : changes)
        change(v);
    print("filter change (filter and count)", filterTimes);
    print("filter change, repaint of the grid", paintTimes);
    std::vector<double> total;
    // The filter and paint times are matched by index, so whole times pair each filter with its
    // own repaint.
    for (size_t i = 0; i < filterTimes.size(); ++i)
        total.push_back(filterTimes[i] + paintTimes[i]);
    print("filter change, whole (target under 30 ms)", total);
    // The first change goes from the whole table to a minimum price of 50,000.
    std::printf("  %-52s        %7.1f ms\n", "  the first, from all rows to a minimum price",
                total.front());
    // The changes come in rounds of six kinds.
    const char *const kinds[] = {"  of which: minimum price", "  of which: maximum price",
                                 "  of which: client",        "  of which: last day",
                                 "  of which: town",          "  of which: filter emptied"};
    for (int k = 0; k < 6; ++k) {
        std::vector<double> some;
        // A stride of six picks one kind per round; for k = 4 (town) it takes indexes 4, 10, 16
        // and so on, giving 20 runs.
        for (size_t i = size_t(k); i < total.size(); i += 6)
            some.push_back(total[i]);
        print(kinds[k], some);
    }

    // The same changes with the grid sorted on the client by a title click.
    filterTimes.clear();
    // Both series are emptied so the sorted pass reports only its own 120 changes.
    paintTimes.clear();
    requests.sortBy(QStringLiteral("CLIENTE"), Qt::AscendingOrder);
    for (const RequestFilterValues &v : changes)
        change(v);
    std::vector<double> sorted;
    for (size_t i = 0; i < filterTimes.size(); ++i)
        sorted.push_back(filterTimes[i] + paintTimes[i]);
    print("filter change, sorted on the client", sorted);
    for (int k = 0; k < 6; ++k) {
        std::vector<double> some;
        for (size_t i = size_t(k); i < sorted.size(); i += 6)
            some.push_back(sorted[i]);
        print(kinds[k], some);
    }

    std::printf("\nClient search\n");
    desk::clients::ClientSearchModel clients;
    QTableView clientGrid;
    clientGrid.setModel(&clients);
    clientGrid.resize(1000, 400);
    clientGrid.show();
    const QStringList words = {QStringLiteral("CLIENTE 1234"), QStringLiteral("CLIENTE 99"),
                               QStringLiteral("CLIENTE")};
    // The name typed letter by letter, in the load order and sorted on the name (the sort
    // the user chose by a title click, done by the database).
    const auto typeNames = [&](const QString &field, desk::searches::SortState state) {
        std::vector<double> times;
        for (const QString &word : words) {
            // Every prefix from one letter up is queried: "CLIENTE 1234" gives 12 reloads and
            // "CLIENTE" gives 7, so there are 29 runs for each sort setting.
            for (int n = 1; n <= word.size(); ++n) {
                desk::clients::ClientFilterValues v;
                v.descr = word.left(n);
                timer.restart();
                // The reload and the repaint sit under one timer, so each figure is what a single
                // keystroke costs.
                clients.reload(db, v, field, state);
                repaint(clientGrid);
                times.push_back(msSince(timer));
            }
        }
        return times;
    };
    // An empty field with Unsorted keeps the load order.
    const std::vector<double> typing = typeNames(QString(), desk::searches::SortState::Unsorted);
    const std::vector<double> sortedTyping =
        typeNames(QStringLiteral("DESCR"), desk::searches::SortState::Ascending);
    const std::vector<double> downTyping =
        typeNames(QStringLiteral("DESCR"), desk::searches::SortState::Descending);
    // A column without an index of its own: the engine sorts the clients that match.
    const std::vector<double> cityTyping =
        typeNames(QStringLiteral("CITTA"), desk::searches::SortState::Ascending);
    std::vector<double> phones;
    const QString phone = QStringLiteral("3100012345");
    // The ten digits give ten reloads, each filtering on the phone alone and unsorted.
    for (int n = 1; n <= phone.size(); ++n) {
        desk::clients::ClientFilterValues v;
        v.phone = phone.left(n);
        timer.restart();
        clients.reload(db, v, QString(), desk::searches::SortState::Unsorted);
        repaint(clientGrid);
        phones.push_back(msSince(timer));
    }
    print("letter typed in the name (query and repaint)", typing);
    print("the same, the list sorted on the name", sortedTyping);
    print("the same, sorted on the name downwards", downTyping);
    print("the same, sorted on the city", cityTyping);
    print("digit typed in the phone (query and repaint)", phones);
    std::printf("  (target under 50 ms for each)\n");
    return 0;
}
