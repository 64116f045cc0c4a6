// zelk-bench-matching: fills the in-memory tables of seeded agencies and prints how long each
// step takes, next to the same work done with one matching statement and two statistics
// statements per row. Run from the build folder:
//   build/tools/zelk-bench-matching [--size realistic|large|all] [--seed N] [--sample N]
//                                   [--keep FOLDER]
#include "AgencyGenerator.h"

#include "BuildSettings.h"

#include "desk/data/ListingMatchQuery.h"
#include "desk/data/ListingTableSource.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/RequestTableSource.h"

#include "desk/common/Progress.h"
#include "desk/common/TFormAttesa.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <random>

using desk::data::MemTable;
using desk::data::MemTableView;
using platform::db::Query;
using platform::db::Transaction;

namespace {

class QuietProgress : public desk::common::Progress {
public:
    void start(const QString &, int) override {}
    void step() override {}
    void finish() noexcept override {}
};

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

void print(const char *what, double ms)
{
    std::printf("  %-58s %10.1f ms\n", what, ms);
}

// One table opened whole, the time it took.
double timeOpen(MemTable &table, const MemTableView &view)
{
    table.close();
    table.setView(view);
    QElapsedTimer timer;
    timer.start();
    table.open();
    return msSince(timer);
}

// The rows computed as three statements per row do it (the matching statement and the two
// statistics statements, each prepared afresh), over the first sample rows; the time for
// all rows is extrapolated from them.
template <class Criteria, class Build>
double timeStatementsPerRow(platform::db::Database &db, const std::vector<Criteria> &records,
                            int sample, const char *key, const char *other, Build build)
{
    Transaction t(db, platform::db::TransactionMode::ReadOnly);
    const int n = std::min<int>(sample, int(records.size()));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        const Criteria &c = records[size_t(i)];
        build(c).run(t);
        Query last(t, QStringLiteral("select max(DATA_ORA) DATA_ULT_INVIO from RICHIESTE_EMAIL "
                                     "where %1=:ID")
                          .arg(QString::fromLatin1(key)));
        last.bindInt(QStringLiteral("ID"), c.id);
        last.execute();
        last.next();
        Query count(t, QStringLiteral("select count(distinct %1) N_INVII from RICHIESTE_EMAIL "
                                      "where %2=:ID")
                           .arg(QString::fromLatin1(other), QString::fromLatin1(key)));
        count.bindInt(QStringLiteral("ID"), c.id);
        count.execute();
        count.next();
    }
    const double ms = msSince(timer);
    t.commit();
    return n == 0 ? 0 : ms * double(records.size()) / n;
}

QList<int> sampleOf(const QList<int> &ids, int count, std::mt19937 &engine)
{
    QList<int> out = ids;
    std::shuffle(out.begin(), out.end(), engine);
    return out.mid(0, count);
}

struct Figures {
    double listingFill = 0, requestFill = 0, withWindow = 0;
    double listingRefresh = 0, requestRefresh = 0;
    double listingView = 0, requestView = 0;
    double listingPart = 0, requestPart = 0;
    long residentTables = 0;
};

void runSize(const QString &name, const tools::bench::AgencyGenerator::Size &size, unsigned seed,
             int sample, const QString &keepIn)
{
    QTemporaryDir dir;
    const QString path = keepIn.isEmpty()
                             ? dir.filePath(QStringLiteral("Zelk.fdb"))
                             : keepIn + QStringLiteral("/") + name.section(u' ', 0, 0).toLower() +
                                   QStringLiteral(".fdb");
    if (!QFile::copy(QStringLiteral(ZELK_SHIPPED_DATABASE), path)) {
        std::fprintf(stderr, "Impossibile copiare il database %s\n", ZELK_SHIPPED_DATABASE);
        std::exit(1);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    platform::db::Database db;
    db.open({path, QString::fromLatin1(build::databaseUser), QString()});

    std::printf("\n%s: %d listings (%.0f %% inactive), %d requests, %d messages sent\n",
                qPrintable(name), size.listings, size.inactiveShare * 100, size.requests,
                size.messages);
    QElapsedTimer timer;
    timer.start();
    tools::bench::AgencyGenerator generator(db, seed);
    generator.generate(size);
    print("generating the agency", msSince(timer));

    Figures f;
    desk::data::ListingTableSource listingSource(db);
    desk::data::RequestTableSource requestSource(db);
    const auto quiet = [] { return std::make_unique<QuietProgress>(); };
    const auto window = [] { return std::make_unique<desk::common::TFormAttesa>(); };

    const long before = residentKb();
    {
        MemTable annunci(listingSource, quiet);
        MemTable richieste(requestSource, quiet);
        // The first fill after the agency is written meets a cold page cache; the second is
        // the one a user waits for when reopening a table.
        const double coldListings = timeOpen(annunci, MemTableView::fullList());
        const double coldRequests = timeOpen(richieste, MemTableView::fullList());
        f.listingFill = timeOpen(annunci, MemTableView::fullList());
        f.requestFill = timeOpen(richieste, MemTableView::fullList());
        f.residentTables = residentKb() - before;
        print("first full fill of MemTableAnnunci", coldListings);
        print("first full fill of MemTableRichieste", coldRequests);
        print("full fill of MemTableAnnunci", f.listingFill);
        print("full fill of MemTableRichieste", f.requestFill);
        print("both full fills", f.listingFill + f.requestFill);

        std::mt19937 engine(seed);
        const int refreshes = 100;
        QElapsedTimer r;
        r.start();
        for (int id : sampleOf(generator.listingIds(), refreshes, engine))
            annunci.refreshRow(id);
        f.listingRefresh = msSince(r) / refreshes;
        r.restart();
        for (int id : sampleOf(generator.requestIds(), refreshes, engine))
            richieste.refreshRow(id);
        f.requestRefresh = msSince(r) / refreshes;
        print("single-row refresh of a listing (mean of 100)", f.listingRefresh);
        print("single-row refresh of a request (mean of 100)", f.requestRefresh);

        f.listingView = timeOpen(
            annunci, MemTableView::ofRecords(sampleOf(generator.listingIds(), 1000, engine)));
        f.requestView = timeOpen(
            richieste, MemTableView::ofRecords(sampleOf(generator.requestIds(), 1000, engine)));
        print("opening a 1,000-ID match view of listings", f.listingView);
        print("opening a 1,000-ID match view of requests", f.requestView);
    }
    {
        MemTable annunci(listingSource, window);
        MemTable richieste(requestSource, window);
        f.withWindow = timeOpen(annunci, MemTableView::fullList()) +
                       timeOpen(richieste, MemTableView::fullList());
        print("both full fills with the progress window stepping per row", f.withWindow);
    }

    std::vector<desk::data::ListingCriteria> listings;
    std::vector<desk::data::RequestCriteria> requests;
    {
        Transaction t(db, platform::db::TransactionMode::ReadOnly);
        Query q(t, QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI order by 1")
                       .arg(desk::data::MatchDataLoader::listingColumns(QStringLiteral("AI."))));
        q.execute();
        while (q.next())
            listings.push_back(desk::data::MatchDataLoader::readListing(q, 0));
        requests = desk::data::MatchDataLoader::allRequests(t);
        t.commit();
    }
    if (sample == 0) {
        db.close();
        return;
    }
    const int rows = sample > 0 ? sample : int(std::max(listings.size(), requests.size()));
    f.listingPart =
        timeStatementsPerRow(db, listings, rows, "ID_ANNUNCIO_IMMOBILE", "ID_RICHIESTA",
                             [](const auto &l) { return desk::data::ListingMatchQuery::build(l); });
    f.requestPart =
        timeStatementsPerRow(db, requests, rows, "ID_RICHIESTA", "ID_ANNUNCIO_IMMOBILE",
                             [](const auto &r) { return desk::data::RequestMatchQuery::build(r); });
    const bool extrapolated =
        sample > 0 && (sample < int(listings.size()) || sample < int(requests.size()));
    std::printf("  three statements per row%s:\n",
                extrapolated
                    ? qPrintable(QStringLiteral(" (%1 rows each, extrapolated)").arg(sample))
                    : "");
    print("  MemTableAnnunci", f.listingPart);
    print("  MemTableRichieste", f.requestPart);
    std::printf("  %-58s %10.0f x\n", "ratio, MemTableAnnunci", f.listingPart / f.listingFill);
    std::printf("  %-58s %10.0f x\n", "ratio, MemTableRichieste", f.requestPart / f.requestFill);
    std::printf("  %-58s %10.0f x\n", "ratio, both",
                (f.listingPart + f.requestPart) / (f.listingFill + f.requestFill));
    std::printf("  %-58s %10.1f MB\n", "resident memory of both open tables",
                double(f.residentTables) / 1024.0);
    std::printf("  %-58s %10.1f MB\n", "resident memory of the process",
                double(residentKb()) / 1024.0);
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tempi del calcolo degli incroci su agenzie generate"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("size"), QStringLiteral("realistic, large o all"),
                      QStringLiteral("size"), QStringLiteral("all")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("seme dei dati generati"),
                      QStringLiteral("seed"), QStringLiteral("20240315")});
    parser.addOption({QStringLiteral("sample"),
                      QStringLiteral("righe misurate a tre istruzioni per riga sulla dimensione "
                                     "grande (il resto è stimato); 0: nessuna"),
                      QStringLiteral("rows"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("keep"),
                      QStringLiteral("cartella dove lasciare i database generati"),
                      QStringLiteral("folder")});
    parser.process(app);
    const QString keep = parser.value(QStringLiteral("keep"));
    const QString size = parser.value(QStringLiteral("size"));
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();
    const int sample = parser.value(QStringLiteral("sample")).toInt();

    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", load.readAll().trimmed().constData());
    if (size == u"realistic" || size == u"all")
        runSize(QStringLiteral("Realistic agency"), {2000, 3000, 1000, 0.3, 40}, seed,
                sample == 0 ? 0 : -1, keep);
    if (size == u"large" || size == u"all")
        runSize(QStringLiteral("Large agency"), {20000, 30000, 10000, 0.3, 40}, seed, sample, keep);
    return 0;
}
