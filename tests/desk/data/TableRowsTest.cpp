// The rows of MemTableAnnunci and MemTableRichieste computed from the database: display
// columns, send statistics, the order of the views and the refresh of single rows.
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/RecordingProgress.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingTableSource.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestSnapshot.h"
#include "desk/data/RequestTableSource.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <algorithm>

using desk::data::ListingCriteria;
using desk::data::MemTable;
using desk::data::MemTableView;
using desk::data::RequestCriteria;
using platform::db::executeStatement;

namespace {

class TableRows : public ::testing::Test {
protected:
    TableRows()
    {
        m_town = m_records.towns(1).first();
        m_t.commitRetaining();
    }

    ListingCriteria listing(double price = 150000) const
    {
        ListingCriteria l;
        l.townId = m_town;
        l.listingTypeId = 1;
        l.propertyTypeId = 1;
        l.price = price;
        l.inactive = QStringLiteral("N");
        return l;
    }

    RequestCriteria request() const
    {
        RequestCriteria r;
        r.priceMin = r.priceMax = 0;
        r.townIds = {m_town};
        r.listingTypeIds = {1};
        r.propertyTypeIds = {1};
        return r;
    }

    // Commits what the test wrote, so that the tables (their own transactions) see it.
    void commit() { m_t.commitRetaining(); }

    // A full fill of the table again; where its time went, and what it kept.
    static desk::data::FillPhases reopen(MemTable &table)
    {
        table.close();
        table.open();
        return table.lastFillPhases();
    }

    static std::unique_ptr<desk::common::Progress> progress()
    {
        return std::make_unique<tests::RecordingProgress>();
    }

    QVariant cell(const MemTable &table, int id, const char *column) const
    {
        const int row = table.findRecord(id);
        return row < 0 ? QVariant(QStringLiteral("<no row>"))
                       : table.value(row, QString::fromLatin1(column));
    }

    tests::TestDatabase m_db;
    platform::db::Transaction m_t{m_db.db()};
    tests::MatchRecords m_records{m_t};
    desk::data::MatchData m_data; // shared by the two tables, as in the data module
    desk::data::ListingTableSource m_listingSource{m_db.db(), &m_data};
    desk::data::RequestTableSource m_requestSource{m_db.db(), &m_data};
    MemTable m_annunci{m_listingSource, &TableRows::progress};
    MemTable m_richieste{m_requestSource, &TableRows::progress};
    int m_town = 0;
};

} // namespace

TEST_F(TableRows, ClientTextsAndSmsPhone)
{
    struct Row {
        QString descr, email, phone1, phone2, phone3;
        int smsPhone;
        QString client, smsText;
    };
    const Row rows[] = {
        {"Mario Rossi", "m@example.org", "049", "", "", 1, "Mario Rossi", "049"},
        {"", "m@example.org", "049", "", "", 2, "m@example.org", ""},
        {"", "", "049 111", "", "333 222", 3, "049 111  333 222", "333 222"},
        {"  ", "m@example.org", "", "", "", 0, "  ", ""},
        {"", "", "", "", "", 5, "", ""},
    };
    QList<int> requests;
    QList<int> listings;
    for (const Row &r : rows) {
        const int client =
            m_records.client(r.descr, r.email, r.phone1, r.phone2, r.phone3, r.smsPhone);
        listings.append(m_records.listing(listing(), client));
        requests.append(m_records.request(request(), client));
    }
    commit();
    m_annunci.open();
    m_richieste.open();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(m_annunci, listings[i], "CLIENTE").toString(), rows[i].client);
        EXPECT_EQ(cell(m_richieste, requests[i], "CLIENTE").toString(), rows[i].client);
        EXPECT_EQ(cell(m_richieste, requests[i], "CLIENTE_TELSMS").toString(), rows[i].smsText);
        EXPECT_EQ(cell(m_richieste, requests[i], "CLIENTE_EMAIL").toString(), rows[i].email);
    }

    // A client whose SMS phone was the second and is now none.
    executeStatement(m_t,
                     QStringLiteral("update CLIENTI set TEL_X_SMS=2, TELEFONO2='347' "
                                    "where ID_CLIENTE=(select ID_CLIENTE from RICHIESTE "
                                    "where ID_RICHIESTA=?)"),
                     {requests[0]});
    commit();
    m_richieste.refreshRow(requests[0]);
    EXPECT_EQ(cell(m_richieste, requests[0], "CLIENTE_TELSMS").toString(), QStringLiteral("347"));
    executeStatement(m_t,
                     QStringLiteral("update CLIENTI set TEL_X_SMS=0 where ID_CLIENTE=(select "
                                    "ID_CLIENTE from RICHIESTE where ID_RICHIESTA=?)"),
                     {requests[0]});
    commit();
    m_richieste.refreshRow(requests[0]);
    EXPECT_EQ(cell(m_richieste, requests[0], "CLIENTE_TELSMS").toString(), QString());
}

TEST_F(TableRows, ListingColumnsAsStored)
{
    ListingCriteria l = listing(199000.5);
    l.area = 80.1;
    l.rooms = 2.5;
    l.balcony = QStringLiteral("S");
    l.garden = QStringLiteral("privato");
    const int id = m_records.listing(l);
    executeStatement(m_t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set NOTE_PREZZO='trattabili', "
                                    "DESCRIZIONE=?, NOTE='nota', PRIORITA=4 where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {QStringLiteral("Bilocale luminoso"), id});
    commit();
    m_annunci.open();
    EXPECT_EQ(cell(m_annunci, id, "RIFERIMENTO").toString(), QStringLiteral("RIF-%1").arg(id));
    EXPECT_EQ(cell(m_annunci, id, "TIPOLOGIA_ANNUNCIO").toString(), QStringLiteral("Vendita"));
    EXPECT_EQ(cell(m_annunci, id, "TIPOLOGIA_IMMOBILE").toString(), QStringLiteral("Appartamento"));
    EXPECT_EQ(cell(m_annunci, id, "PREZZO").toDouble(), 199000.5);
    EXPECT_EQ(cell(m_annunci, id, "MQ").toDouble(), 80.1);
    EXPECT_EQ(cell(m_annunci, id, "NR_LOCALI").toDouble(), 2.5);
    EXPECT_EQ(cell(m_annunci, id, "NOTE_PREZZO").toString(), QStringLiteral("trattabili"));
    EXPECT_EQ(cell(m_annunci, id, "GIARDINO").toString(), QStringLiteral("privato"));
    EXPECT_EQ(cell(m_annunci, id, "DESCR_ESPORTAZIONE").toString(),
              QStringLiteral("Bilocale luminoso"));
    EXPECT_EQ(cell(m_annunci, id, "DATA_ULT_MODIFICA").toDateTime(),
              QDateTime(QDate(2024, 3, 2), QTime(10, 0)));
    EXPECT_EQ(cell(m_annunci, id, "ELIMINATO").toString(), QStringLiteral("N"));
    const int row = m_annunci.findRecord(id);
    EXPECT_EQ(m_annunci.displayText(row, m_annunci.columnIndex(QStringLiteral("PRIORITA"))),
              QStringLiteral("Alta"));
    EXPECT_FALSE(cell(m_annunci, id, "BOX_AUTO").isValid()) << "null stays null";
}

TEST_F(TableRows, RequestSummariesAndLastChange)
{
    RequestCriteria two = request();
    two.propertyTypeIds = {1, 9};
    two.listingTypeIds = {1, 2};
    two.townIds = {m_town, m_records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)"))};
    const int withTwo = m_records.request(two);
    RequestCriteria none = request();
    none.townIds.clear();
    const int withoutTowns = m_records.request(none);
    executeStatement(m_t,
                     QStringLiteral("update RICHIESTE set DATA_ULT_MODIFICA=? where "
                                    "ID_RICHIESTA=?"),
                     {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), withoutTowns});
    commit();
    const QString town =
        platform::db::selectValue(m_t, QStringLiteral("select NOME from COMUNI where ID_COMUNE=?"),
                                  {m_town})
            .toString();
    m_richieste.open();
    EXPECT_EQ(cell(m_richieste, withTwo, "TIPOLOGIE_IMMOBILE").toString(),
              QStringLiteral("Appartamenti, Ville"));
    EXPECT_EQ(cell(m_richieste, withTwo, "TIPOLOGIE_ANNUNCIO").toString(),
              QStringLiteral("Vendita, Affitto"));
    EXPECT_EQ(cell(m_richieste, withTwo, "COMUNI").toString(),
              town + QStringLiteral(", BORGO PROVA (ZONA CENTRO)"));
    EXPECT_EQ(cell(m_richieste, withoutTowns, "COMUNI").toString(), QString());
    EXPECT_TRUE(cell(m_richieste, withTwo, "DATA_ULT_MODIFICA").toDateTime().isValid());
    EXPECT_FALSE(cell(m_richieste, withoutTowns, "DATA_ULT_MODIFICA").isValid())
        << "a zero date shows as null";
}

// A full fill of many requests makes their summaries while the matching index is loaded:
// each row must still get its own lists' names in their order, and its matches.
TEST_F(TableRows, SummariesAndMatchesOfManyRequests)
{
    const QList<int> towns = m_records.towns(3);
    QStringList townNames;
    for (int town : towns)
        townNames << platform::db::selectValue(
                         m_t, QStringLiteral("select NOME from COMUNI where ID_COMUNE=?"), {town})
                         .toString();
    const int listingId = m_records.listing(listing());
    struct Expected {
        QString towns, listingTypes;
        bool matches = false;
    };
    QHash<int, Expected> expected;
    for (int i = 0; i < 1200; ++i) {
        RequestCriteria r = request();
        // Towns in a different order and number for each request; listing types 1, 2 or both.
        r.townIds.clear();
        QStringList names;
        for (int k = 0; k <= i % 3; ++k) {
            r.townIds << towns[(i + k) % 3];
            names << townNames[(i + k) % 3];
        }
        r.listingTypeIds = i % 2 ? QList<int>{2, 1} : QList<int>{2};
        const int id = m_records.request(r);
        expected.insert(id, {names.join(QStringLiteral(", ")),
                             i % 2 ? QStringLiteral("Affitto, Vendita") : QStringLiteral("Affitto"),
                             r.townIds.contains(m_town) && r.listingTypeIds.contains(1)});
    }
    commit();
    m_richieste.open();
    ASSERT_EQ(m_richieste.recordCount(), 1200);
    int matching = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        ASSERT_EQ(cell(m_richieste, it.key(), "COMUNI").toString(), it->towns) << it.key();
        ASSERT_EQ(cell(m_richieste, it.key(), "TIPOLOGIE_ANNUNCIO").toString(), it->listingTypes)
            << it.key();
        const QList<int> matches = m_richieste.matchIds(m_richieste.findRecord(it.key()));
        ASSERT_EQ(matches, it->matches ? QList<int>{listingId} : QList<int>{}) << it.key();
        matching += it->matches ? 1 : 0;
    }
    EXPECT_GT(matching, 100);
}

TEST_F(TableRows, SendStatistics)
{
    const int sentTwice = m_records.listing(listing());
    const int neverSent = m_records.listing(listing());
    const int request = m_records.request(this->request());
    const int other = m_records.request(this->request());
    const QDateTime first(QDate(2024, 2, 1), QTime(9, 0));
    const QDateTime later(QDate(2024, 2, 3), QTime(18, 30));
    m_records.send(sentTwice, request, later);
    m_records.send(sentTwice, request, first);
    m_records.send(sentTwice, other, first);
    commit();
    m_annunci.open();
    m_richieste.open();
    EXPECT_EQ(cell(m_annunci, sentTwice, "N_INVII").toInt(), 2);
    EXPECT_EQ(cell(m_annunci, sentTwice, "DATA_ULT_INVIO").toDateTime(), later);
    EXPECT_EQ(cell(m_richieste, request, "N_INVII").toInt(), 1)
        << "a listing sent twice to one request counts once";
    EXPECT_EQ(cell(m_richieste, request, "DATA_ULT_INVIO").toDateTime(), later);
    EXPECT_EQ(cell(m_annunci, neverSent, "N_INVII").toInt(), 0);
    EXPECT_FALSE(cell(m_annunci, neverSent, "DATA_ULT_INVIO").isValid());
    EXPECT_EQ(cell(m_richieste, other, "N_INVII").toInt(), 1);

    // The refresh reads the same statistics.
    m_records.send(neverSent, other, later);
    commit();
    m_annunci.refreshRow(neverSent);
    m_richieste.refreshRow(other);
    EXPECT_EQ(cell(m_annunci, neverSent, "N_INVII").toInt(), 1);
    EXPECT_EQ(cell(m_richieste, other, "N_INVII").toInt(), 2);
    EXPECT_EQ(cell(m_richieste, other, "DATA_ULT_INVIO").toDateTime(), later);
}

// Regression (equal prices): they came in the engine's order, so a request's list could
// change between two computations.
TEST_F(TableRows, MatchListsAndTheirOrder)
{
    const int dear = m_records.listing(listing(200000));
    const int cheap = m_records.listing(listing(100000));
    const int unpriced = m_records.listing(listing(0));
    ListingCriteria nullPrice = listing();
    nullPrice.price = std::nullopt;
    const int noPrice = m_records.listing(nullPrice);
    const int sameAsCheap = m_records.listing(listing(100000));
    ListingCriteria off = listing(100000);
    off.inactive = QStringLiteral("S");
    const int inactive = m_records.listing(off);
    const int first = m_records.request(request());
    const int second = m_records.request(request());
    commit();

    m_richieste.open();
    // Ordered by price, no price (null) first, equal prices by ID; inactive listings out.
    const QList<int> expected = {noPrice, unpriced, cheap, sameAsCheap, dear};
    EXPECT_EQ(m_richieste.matchIds(m_richieste.findRecord(first)), expected);
    QString lines;
    for (int id : expected)
        lines += QString::number(id) + QStringLiteral("\r\n");
    EXPECT_EQ(cell(m_richieste, first, "ID_INCROCI").toString(), lines);
    EXPECT_EQ(cell(m_richieste, first, "N_INCROCI").toInt(), 5);

    m_annunci.open();
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(inactive)), (QList<int>{first, second}));
    EXPECT_EQ(cell(m_annunci, dear, "N_INCROCI").toInt(), 2);

    // The match view of a request: its listings by price, then ID.
    m_annunci.showView(MemTableView::ofRecords({dear, cheap, noPrice, sameAsCheap, unpriced}));
    EXPECT_EQ(m_annunci.visibleIds(), expected);
    EXPECT_EQ(m_annunci.currentId(), noPrice);
}

TEST_F(TableRows, RequestMatchViewOrderedByLastChange)
{
    const int a = m_records.request(request());
    const int b = m_records.request(request());
    const int c = m_records.request(request());
    const auto setChanged = [this](int id, const QVariant &when) {
        executeStatement(m_t,
                         QStringLiteral("update RICHIESTE set DATA_ULT_MODIFICA=? where "
                                        "ID_RICHIESTA=?"),
                         {when, id});
    };
    setChanged(a, QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    setChanged(b, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    setChanged(c, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    commit();
    m_richieste.showView(MemTableView::ofRecords({a, b, c}));
    EXPECT_EQ(m_richieste.visibleIds(), (QList<int>{b, c, a}));
    m_richieste.showView(MemTableView::fullList());
    EXPECT_EQ(m_richieste.visibleIds(), (QList<int>{a, b, c}));
}

TEST_F(TableRows, MatchViewOfAnyNumberOfRecords)
{
    QList<int> ids;
    for (int i = 0; i < 1700; ++i)
        ids.append(m_records.listing(listing(100000 + i)));
    commit();
    m_annunci.showView(MemTableView::ofRecords(ids));
    EXPECT_EQ(m_annunci.recordCount(), 1700);
    EXPECT_EQ(m_annunci.visibleIds(), ids);
}

TEST_F(TableRows, RefreshingListingsAfterSaves)
{
    const int kept = m_records.listing(listing());
    const int request = m_records.request(this->request());
    commit();

    // Closed: nothing happens and the table stays closed.
    m_annunci.refreshRow(kept);
    EXPECT_FALSE(m_annunci.isOpen());

    m_annunci.open();
    EXPECT_EQ(cell(m_annunci, kept, "N_INCROCI").toInt(), 1);

    // A request saved with a maximum the listing's price exceeds (its refresh, with its table
    // closed, brings the matching up to date), and a new listing.
    executeStatement(m_t,
                     QStringLiteral("update RICHIESTE set PREZZO_MAX=120000 where "
                                    "ID_RICHIESTA=?"),
                     {request});
    const int added = m_records.listing(listing(110000));
    commit();
    m_richieste.refreshRow(request);
    EXPECT_FALSE(m_richieste.isOpen());
    m_annunci.refreshRow(kept);
    m_annunci.refreshRow(added);
    EXPECT_EQ(cell(m_annunci, kept, "N_INCROCI").toInt(), 0);
    EXPECT_EQ(cell(m_annunci, added, "N_INCROCI").toInt(), 1);
    EXPECT_EQ(m_annunci.currentId(), added);
    EXPECT_TRUE(m_annunci.view().isFullList());

    // A listing deleted meanwhile leaves its row as it was.
    executeStatement(m_t,
                     QStringLiteral("delete from ANNUNCI_IMMOBILI where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {kept});
    commit();
    m_annunci.refreshRow(kept);
    EXPECT_EQ(m_annunci.recordCount(), 2);

    // In the match view of the request, a listing saved elsewhere does not join it.
    m_annunci.showView(MemTableView::ofRecords({added}));
    const int elsewhere = m_records.listing(listing(110000));
    commit();
    m_annunci.refreshRow(elsewhere);
    EXPECT_EQ(m_annunci.visibleIds(), QList<int>{added});
}

// A full fill of the listings keeps the requests the index holds while RICHIESTE and its lists
// are as they were read. After a change committed since (an update that keeps the number of
// rows, an insert, a delete, a row moved, a request gone) it reads again the requests the
// change touched (a list with a key of its own names them), or every request when the change
// cannot be told apart (a row deleted alone from the list without a key).
TEST_F(TableRows, ListingFillKeepsTheRequestsOnlyWhileNoneChanged)
{
    const int other = m_records.town(QStringLiteral("Altrove"));
    const int listingId = m_records.listing(listing());
    const int near = m_records.request(request());
    RequestCriteria far = request();
    far.townIds = {other};
    const int away = m_records.request(far);
    RequestCriteria spare = request();
    spare.townIds = {other};
    const int third = m_records.request(spare);
    commit();
    const auto matches = [this, listingId] {
        return m_annunci.matchIds(m_annunci.findRecord(listingId));
    };

    m_richieste.open();
    desk::data::FillPhases phases = reopen(m_annunci);
    EXPECT_TRUE(phases.requestsKept);
    EXPECT_EQ(phases.requestsCaughtUp, -1);
    EXPECT_EQ(matches(), QList<int>{near});

    constexpr int kAll = -1; // every request read again
    struct Step {
        const char *what;
        QString sql;
        int readAgain;
        QList<int> expected;
    };
    const Step steps[] = {
        {"a town changed in place",
         QStringLiteral("update RICHIESTE_COMUNI set ID_COMUNE=%1 where ID_RICHIESTA=%2")
             .arg(m_town)
             .arg(away),
         1,
         {near, away}},
        {"a town added",
         QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) values (%1, %2)")
             .arg(near)
             .arg(other),
         1,
         {near, away}},
        {"a town removed alone", // its key says from which request
         QStringLiteral("delete from RICHIESTE_COMUNI where ID_RICHIESTA=%1 and ID_COMUNE=%2")
             .arg(near)
             .arg(m_town),
         1,
         {away}},
        {"a town moved to another request", // both requests
         QStringLiteral("update RICHIESTE_COMUNI set ID_RICHIESTA=%1 where ID_RICHIESTA=%2")
             .arg(third)
             .arg(near),
         2,
         {away}},
        {"a price bound",
         QStringLiteral("update RICHIESTE set PREZZO_MAX=1000 where ID_RICHIESTA=%1").arg(away),
         1,
         {}},
        {"a price bound lifted",
         QStringLiteral("update RICHIESTE set PREZZO_MAX=0 where ID_RICHIESTA=%1").arg(away),
         1,
         {away}},
        {"a request with its towns gone",
         QStringLiteral("delete from RICHIESTE where ID_RICHIESTA=%1").arg(away),
         0,
         {}},
        {"a request added",
         QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) values (%1, %2)")
             .arg(third)
             .arg(m_town),
         1,
         {third}},
        {"a listing type added",
         QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, ID_TIP_ANNUNCIO) "
                        "values (%1, 2)")
             .arg(third),
         1,
         {third}},
        {"a listing type removed alone", // no key: nothing says from which request
         QStringLiteral("delete from RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=%1 and "
                        "ID_TIP_ANNUNCIO=2")
             .arg(third),
         kAll,
         {third}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        executeStatement(m_t, step.sql);
        commit();
        phases = reopen(m_annunci);
        EXPECT_EQ(m_annunci.recordCount(), 1);
        EXPECT_EQ(phases.requestsKept, step.readAgain != kAll);
        EXPECT_EQ(phases.requestsCaughtUp, step.readAgain);
        EXPECT_EQ(matches(), step.expected);
        // Unchanged since: kept as it is at the next fill.
        phases = reopen(m_annunci);
        EXPECT_TRUE(phases.requestsKept);
        EXPECT_EQ(phases.requestsCaughtUp, -1);
        EXPECT_EQ(matches(), step.expected);
        // The request fill after it takes the lists as they are now.
        m_richieste.close();
        m_richieste.open();
        EXPECT_EQ(m_richieste.matchIds(m_richieste.findRecord(near)),
                  step.expected.contains(near) ? QList<int>{listingId} : QList<int>{});
    }

    // A request saved by another seat with its towns: read again alone, and summed up by the
    // request fill after it as its own detail statement lists them.
    const QList<int> towns = m_records.towns(3);
    RequestCriteria fresh = request();
    fresh.townIds = {towns[2], m_town};
    const int added = m_records.request(fresh);
    commit();
    phases = reopen(m_annunci);
    EXPECT_EQ(phases.requestsCaughtUp, 1);
    EXPECT_EQ(matches(), (QList<int>{third, added}));
    m_richieste.close();
    m_richieste.open();
    EXPECT_TRUE(m_richieste.lastFillPhases().listsKept);
    const auto nameOf = [this](int town) {
        return platform::db::selectValue(
                   m_t, QStringLiteral("select NOME from COMUNI where ID_COMUNE=?"), {town})
            .toString();
    };
    EXPECT_EQ(cell(m_richieste, added, "COMUNI").toString(),
              nameOf(towns[2]) + QStringLiteral(", ") + nameOf(m_town));
    EXPECT_EQ(m_richieste.matchIds(m_richieste.findRecord(added)), QList<int>{listingId});
}

// A bulk change (the SQL console, a repair script) touches more requests than the catch-up
// reads again at most: the listing fill then reads them all whole, and its matches are those
// of the change either way.
TEST_F(TableRows, ABulkChangeAboveTheCatchUpLimitIsReadWhole)
{
    const int listingId = m_records.listing(listing());
    constexpr int kRequests = 520;
    QList<int> ids;
    for (int i = 0; i < kRequests; ++i)
        ids.append(m_records.request(request()));
    commit();
    std::sort(ids.begin(), ids.end());
    const int limit = desk::data::RequestSnapshot::catchUpLimit(kRequests);
    ASSERT_LT(limit, kRequests);
    m_annunci.open();
    ASSERT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), ids);

    struct Step {
        const char *what;
        int saved;    // the first requests saved, each with this price bound
        int priceMax; // below the listing's price, or no bound (0)
        int readAgain;
        QList<int> expected;
    };
    const Step steps[] = {
        {"as many as the limit: caught up", limit, 1000, limit, ids.mid(limit)},
        {"one more than the limit: read whole", limit + 1, 0, -1, ids},
        {"every request: read whole", kRequests, 1000, -1, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        executeStatement(m_t,
                         QStringLiteral("update RICHIESTE set PREZZO_MAX=? where ID_RICHIESTA<=?"),
                         {step.priceMax, ids[step.saved - 1]});
        commit();
        const desk::data::FillPhases phases = reopen(m_annunci);
        EXPECT_EQ(phases.requestsCaughtUp, step.readAgain);
        EXPECT_EQ(phases.requestsKept, step.readAgain >= 0);
        EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), step.expected);
    }
}

// A save that was under way while the requests were read, committed afterwards without
// changing how many rows there are, is not taken for "unchanged".
TEST_F(TableRows, ASaveUnderWayDuringTheReadIsSeenOnceCommitted)
{
    const int other = m_records.town(QStringLiteral("Altrove"));
    const int listingId = m_records.listing(listing());
    RequestCriteria far = request();
    far.townIds = {other};
    const int away = m_records.request(far);
    commit();

    platform::db::Transaction seat(m_db.db());
    executeStatement(seat,
                     QStringLiteral("update RICHIESTE_COMUNI set ID_COMUNE=? where ID_RICHIESTA=?"),
                     {m_town, away});
    m_richieste.open(); // reads the requests while the save is open
    m_annunci.open();
    EXPECT_TRUE(m_annunci.lastFillPhases().requestsKept);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), QList<int>{});
    seat.commit();

    EXPECT_EQ(reopen(m_annunci).requestsCaughtUp, 1);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), QList<int>{away});
}

// A full fill of the requests takes the lists' rows kept from the last read while no list
// changed: the same summaries in the same order; a list changed since is read again.
TEST_F(TableRows, RequestFillTakesTheListsKeptOnlyWhileNoneChanged)
{
    const QList<int> towns = m_records.towns(3);
    const auto nameOf = [this](int town) {
        return platform::db::selectValue(
                   m_t, QStringLiteral("select NOME from COMUNI where ID_COMUNE=?"), {town})
            .toString();
    };
    RequestCriteria r = request();
    r.townIds = {towns[2], towns[0]};
    r.listingTypeIds = {2, 1};
    const int id = m_records.request(r);
    commit();
    const QString summary = nameOf(towns[2]) + QStringLiteral(", ") + nameOf(towns[0]);

    EXPECT_FALSE(reopen(m_richieste).listsKept);
    EXPECT_TRUE(reopen(m_richieste).listsKept);
    EXPECT_EQ(cell(m_richieste, id, "COMUNI").toString(), summary);
    EXPECT_EQ(cell(m_richieste, id, "TIPOLOGIE_ANNUNCIO").toString(),
              QStringLiteral("Affitto, Vendita"));

    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) "
                                    "values (?, ?)"),
                     {id, towns[1]});
    commit();
    EXPECT_FALSE(reopen(m_richieste).listsKept);
    EXPECT_EQ(cell(m_richieste, id, "COMUNI").toString(),
              summary + QStringLiteral(", ") + nameOf(towns[1]));
    // The request itself changed: its row is read again, the lists are kept.
    executeStatement(m_t,
                     QStringLiteral("update RICHIESTE set PREZZO_MAX=1000 where "
                                    "ID_RICHIESTA=?"),
                     {id});
    commit();
    EXPECT_TRUE(reopen(m_richieste).listsKept);
    EXPECT_EQ(cell(m_richieste, id, "PREZZO_MAX").toDouble(), 1000);
    EXPECT_EQ(cell(m_richieste, id, "COMUNI").toString(),
              summary + QStringLiteral(", ") + nameOf(towns[1]));
}

// An editor left open on some seat holds the oldest active transaction back: the requests
// saved since are told apart by their versions, so the fills still keep what is unchanged
// and read again only what was saved.
TEST_F(TableRows, AnEditorLeftOpenDoesNotStopTheKeeping)
{
    const int listingId = m_records.listing(listing());
    const int wanted = m_records.request(request());
    commit();
    platform::db::Transaction editor(m_db.db());
    platform::db::selectValue(editor, QStringLiteral("select count(*) from RICHIESTE"));

    m_richieste.open();
    EXPECT_TRUE(reopen(m_annunci).requestsKept);
    executeStatement(m_t,
                     QStringLiteral("update RICHIESTE set PREZZO_MAX=1000 where "
                                    "ID_RICHIESTA=?"),
                     {wanted});
    commit();
    EXPECT_EQ(reopen(m_annunci).requestsCaughtUp, 1);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), QList<int>{});
    EXPECT_TRUE(reopen(m_annunci).requestsKept);
    // Saved back as it was: a change all the same.
    executeStatement(m_t,
                     QStringLiteral("update RICHIESTE set PREZZO_MAX=0 where "
                                    "ID_RICHIESTA=?"),
                     {wanted});
    commit();
    EXPECT_EQ(reopen(m_annunci).requestsCaughtUp, 1);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), QList<int>{wanted});
    EXPECT_TRUE(reopen(m_annunci).requestsKept);
    editor.rollback();
}

// Full fills read each table in two halves by the parity of the ID: a negative odd ID is in
// the second.
TEST_F(TableRows, NegativeIdsAreInTheFullFills)
{
    const int listingId = m_records.listing(listing());
    const int requestId = m_records.request(request());
    const int other = m_records.listing(listing());
    executeStatement(m_t,
                     QStringLiteral("update ANNUNCI_IMMOBILI set ID_ANNUNCIO_IMMOBILE=-3 where "
                                    "ID_ANNUNCIO_IMMOBILE=?"),
                     {listingId});
    commit();
    m_annunci.open();
    m_richieste.open();
    EXPECT_EQ(m_annunci.recordCount(), 2);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(-3)), QList<int>{requestId});
    EXPECT_EQ(m_richieste.matchIds(m_richieste.findRecord(requestId)), (QList<int>{-3, other}));
}

// A match view of requests opened before the index holds every record puts its requests,
// read apart, into the index: the next listing fill reads the requests again.
TEST_F(TableRows, ARequestMatchViewLeavesNothingToKeep)
{
    const int listingId = m_records.listing(listing());
    const int requestId = m_records.request(request());
    commit();
    m_richieste.showView(MemTableView::ofRecords({requestId}));
    m_annunci.open();
    EXPECT_FALSE(m_annunci.lastFillPhases().requestsKept);
    EXPECT_EQ(m_annunci.matchIds(m_annunci.findRecord(listingId)), QList<int>{requestId});
    EXPECT_TRUE(reopen(m_annunci).requestsKept);
}
