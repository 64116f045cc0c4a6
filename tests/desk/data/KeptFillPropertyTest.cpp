// What a fill keeps of its earlier reads of the requests is exact: after any seeded random
// sequence of changes made by another attachment (same-value saves, bounds, list rows changed,
// added, deleted, moved to another request, a count-preserving delete and insert, requests
// deleted and added, everything rewritten, commit retaining, rollback, a reader left open),
// the data module's next fills give every row the matches and the match count that tables
// filled afresh give.
#include "tests/desk/data/AwkwardAgency.h"
#include "tests/desk/data/FilledRows.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/desk/data/RecordingProgress.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingTableSource.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestTableSource.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <random>

using desk::data::MemTable;
using platform::db::executeStatement;
using platform::db::Query;
using platform::db::Transaction;

namespace {

QList<int> column(Transaction &t, const QString &sql)
{
    QList<int> out;
    Query q(t, sql);
    q.execute();
    while (q.next())
        out.append(q.asInt(0));
    return out;
}

// The other seat: writes the changes on an attachment of its own.
class Seat {
public:
    Seat(const platform::db::ConnectionSettings &settings, unsigned seed) : m_random(seed)
    {
        m_db.open(settings);
    }

    // One change of a kind drawn at random, committed (or not, for a rollback).
    void change()
    {
        Transaction t(m_db);
        const int kind = pick(12);
        const int request = any(t, QStringLiteral("select ID_RICHIESTA from RICHIESTE"));
        const int other = any(t, QStringLiteral("select ID_RICHIESTA from RICHIESTE"));
        const int town = any(t, QStringLiteral("select first 60 ID_COMUNE from COMUNI"));
        const auto run = [&t](const QString &sql) { executeStatement(t, sql); };
        switch (kind) {
        case 0: // saved as it was
            run(QStringLiteral("update RICHIESTE set PREZZO_MAX=PREZZO_MAX where "
                               "ID_RICHIESTA=%1")
                    .arg(request));
            break;
        case 1: // a bound
            run(QStringLiteral("update RICHIESTE set PREZZO_MAX=%1 where ID_RICHIESTA=%2")
                    .arg(pick(2) ? 0 : 50000 + 10000 * pick(30))
                    .arg(request));
            break;
        case 2: // a town changed in place
            run(QStringLiteral("update RICHIESTE_COMUNI set ID_COMUNE=%1 where ID=%2")
                    .arg(town)
                    .arg(any(t, QStringLiteral("select ID from RICHIESTE_COMUNI"))));
            break;
        case 3: // a list row added
            if (pick(2))
                run(QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) "
                                   "values (%1, %2)")
                        .arg(request)
                        .arg(town));
            else
                run(QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                                   "ID_TIP_ANNUNCIO) values (%1, %2)")
                        .arg(request)
                        .arg(1 + pick(2)));
            break;
        case 4: // a list row deleted alone
            if (pick(2))
                run(QStringLiteral("delete from RICHIESTE_COMUNI where ID=%1")
                        .arg(any(t, QStringLiteral("select ID from RICHIESTE_COMUNI"))));
            else
                run(QStringLiteral("delete from RICHIESTE_TIP_IMMOBILI where ID=%1")
                        .arg(any(t, QStringLiteral("select ID from RICHIESTE_TIP_IMMOBILI"))));
            break;
        case 5: // a list row moved to another request
            run(QStringLiteral("update RICHIESTE_TIP_IMMOBILI set ID_RICHIESTA=%1 where ID=%2")
                    .arg(other)
                    .arg(any(t, QStringLiteral("select ID from RICHIESTE_TIP_IMMOBILI"))));
            break;
        case 6: // as many rows as before: one deleted here, one added there
            run(QStringLiteral("delete from RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=%1 and "
                               "ID_TIP_ANNUNCIO=1")
                    .arg(request));
            run(QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                               "ID_TIP_ANNUNCIO) values (%1, 1)")
                    .arg(other));
            break;
        case 7: // a request gone with its lists
            run(QStringLiteral("delete from RICHIESTE where ID_RICHIESTA=%1").arg(request));
            break;
        case 8: // a request added as a copy of another, with its towns
            run(QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, PREZZO_MIN, "
                               "PREZZO_MAX, MQ_MIN, MQ_MAX, LOCALITA) select "
                               "gen_id(GEN_RICHIESTE_ID, 1), ID_CLIENTE, PREZZO_MIN, "
                               "PREZZO_MAX, MQ_MIN, MQ_MAX, LOCALITA from RICHIESTE where "
                               "ID_RICHIESTA=%1")
                    .arg(request));
            run(QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) select "
                               "max(ID_RICHIESTA), %1 from RICHIESTE")
                    .arg(town));
            run(QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                               "ID_TIP_ANNUNCIO) select max(ID_RICHIESTA), 1 from RICHIESTE"));
            break;
        case 9: // every request rewritten
            run(QStringLiteral("update RICHIESTE set MQ_MIN=MQ_MIN"));
            break;
        case 10: // committed retaining, then changed again
            run(QStringLiteral("update RICHIESTE set MQ_MAX=%1 where ID_RICHIESTA=%2")
                    .arg(60 + pick(100))
                    .arg(request));
            t.commitRetaining();
            run(QStringLiteral("update RICHIESTE_COMUNI set ID_RICHIESTA=%1 where ID=%2")
                    .arg(other)
                    .arg(any(t, QStringLiteral("select ID from RICHIESTE_COMUNI"))));
            break;
        default: // rolled back
            run(QStringLiteral("delete from RICHIESTE_COMUNI where ID_RICHIESTA=%1").arg(request));
            t.rollback();
            return;
        }
        t.commit();
    }

    // A reader left open from now on (an old read-committed seat), or closed.
    void toggleReader()
    {
        if (m_reader) {
            m_reader->commit();
            m_reader.reset();
            return;
        }
        m_reader = std::make_unique<Transaction>(m_db);
        platform::db::selectValue(*m_reader, QStringLiteral("select count(*) from RICHIESTE"));
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    ~Seat()
    {
        if (m_reader)
            m_reader->rollback();
    }

private:
    int any(Transaction &t, const QString &sql)
    {
        const QList<int> ids = column(t, sql);
        return ids.isEmpty() ? 0 : ids[pick(int(ids.size()))];
    }

    platform::db::Database m_db;
    std::unique_ptr<Transaction> m_reader;
    std::mt19937 m_random;
};

class KeptFill : public ::testing::TestWithParam<unsigned> {};

} // namespace

TEST_P(KeptFill, GivesTheMatchesAndCountsOfAFreshFill)
{
    tests::TestDatabase db;
    {
        Transaction t(db.db());
        tests::AwkwardAgency::write(t, GetParam(), {150, 150, 20});
        t.commit();
    }
    desk::data::TDataModuleQueryComposte module(db.db(), tests::progressWindows(nullptr));
    MemTable &annunci = module.memTableAnnunci();
    MemTable &richieste = module.memTableRichieste();
    annunci.open();
    richieste.open();
    Seat seat(db.db().settings(), GetParam());
    int kept = 0;
    for (int step = 0; step < 25; ++step) {
        SCOPED_TRACE(step);
        if (seat.pick(6) == 0)
            seat.toggleReader();
        for (int n = 1 + seat.pick(3); n > 0; --n)
            seat.change();
        annunci.close();
        annunci.open();
        kept += annunci.lastFillPhases().requestsKept ? 1 : 0;
        richieste.close();
        richieste.open();

        desk::data::MatchData data;
        desk::data::ListingTableSource listings(db.db(), &data);
        desk::data::RequestTableSource requests(db.db(), &data);
        const auto quiet = [] { return std::make_unique<tests::RecordingProgress>(); };
        MemTable freshListings(listings, quiet);
        MemTable freshRequests(requests, quiet);
        freshListings.open();
        freshRequests.open();
        ASSERT_EQ(tests::filledRows(annunci), tests::filledRows(freshListings));
        ASSERT_EQ(tests::filledRows(richieste), tests::filledRows(freshRequests));
    }
    EXPECT_GT(kept, 10) << "the listing fills must keep or catch up the requests";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptFill, ::testing::Values(3u, 1999u, 77777u));
