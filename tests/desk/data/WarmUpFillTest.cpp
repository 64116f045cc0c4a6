// The readers' warm-up at the start reads the requests for the first fills: a first pair of
// fills after it gives the rows and counts of fills made without it, whatever another seat
// changed meanwhile, keeps the warm-up's read only when the tables still hold it, and a
// warm-up that failed or was cut short by the closing costs a whole read, never a row.
#include "tests/desk/data/AwkwardAgency.h"
#include "tests/desk/data/FilledRows.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/desk/data/RecordingProgress.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingTableSource.h"
#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestTableSource.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using desk::data::MemTable;
using desk::data::TDataModuleQueryComposte;
using platform::db::executeStatement;
using platform::db::Transaction;

namespace {

// What tables filled without any warm-up, on match data of their own, show.
struct FreshFills {
    tests::FilledRows listings, requests;
};

FreshFills freshFills(platform::db::Database &db)
{
    desk::data::MatchData data;
    desk::data::ListingTableSource listings(db, &data);
    desk::data::RequestTableSource requests(db, &data);
    const auto quiet = [] { return std::make_unique<tests::RecordingProgress>(); };
    MemTable annunci(listings, quiet);
    MemTable richieste(requests, quiet);
    annunci.open();
    richieste.open();
    return {tests::filledRows(annunci), tests::filledRows(richieste)};
}

void runOn(platform::db::Database &db, const QStringList &statements)
{
    Transaction t(db);
    for (const QString &sql : statements)
        executeStatement(t, sql);
    t.commit();
}

class WarmUpFill : public ::testing::Test {
protected:
    WarmUpFill()
    {
        Transaction t(m_db.db());
        tests::AwkwardAgency::write(t, 41u, {120, 150, 20});
        t.commit();
    }

    tests::TestDatabase m_db;
};

// What another seat changes after the warm-up has read the requests, before the first fill.
struct Change {
    const char *name;
    QStringList statements;
    bool keepable; // the read may still be kept, caught up with the few requests changed
};

} // namespace

TEST_F(WarmUpFill, FirstPairGivesWhatFillsWithoutItGiveWhateverChangedMeanwhile)
{
    const QString first = QStringLiteral("(select min(ID_RICHIESTA) from RICHIESTE)");
    const QString last = QStringLiteral("(select max(ID_RICHIESTA) from RICHIESTE)");
    const std::vector<Change> changes = {
        {"nothing", {}, true},
        {"a bound",
         {QStringLiteral("update RICHIESTE set PREZZO_MAX=90000 where ID_RICHIESTA=") + first},
         true},
        {"saved as it was",
         {QStringLiteral("update RICHIESTE set MQ_MIN=MQ_MIN where ID_RICHIESTA=") + first},
         true},
        {"a town moved to another request",
         {QStringLiteral("update RICHIESTE_COMUNI set ID_RICHIESTA=%1 where ID=(select min(ID) "
                         "from RICHIESTE_COMUNI)")
              .arg(last)},
         true},
        {"a listing type deleted",
         {QStringLiteral("delete from RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=(select "
                         "min(ID_RICHIESTA) from RICHIESTE_TIP_ANNUNCI)")},
         false},
        {"a request gone",
         {QStringLiteral("delete from RICHIESTE where ID_RICHIESTA=") + last},
         true},
        {"every request rewritten", {QStringLiteral("update RICHIESTE set MQ_MAX=MQ_MAX")}, true},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
        module.readers().settle();
        {
            platform::db::Database seat;
            seat.open(m_db.db().settings());
            runOn(seat, change.statements);
        }
        MemTable &annunci = module.memTableAnnunci();
        MemTable &richieste = module.memTableRichieste();
        annunci.open();
        const desk::data::FillPhases phases = annunci.lastFillPhases();
        richieste.open();
        const FreshFills fresh = freshFills(m_db.db());
        EXPECT_EQ(tests::filledRows(annunci), fresh.listings);
        EXPECT_EQ(tests::filledRows(richieste), fresh.requests);
        if (change.statements.isEmpty()) {
            EXPECT_TRUE(phases.requestsKept) << "the warm-up's read is kept as it is";
            EXPECT_EQ(phases.requestsCaughtUp, -1);
            EXPECT_TRUE(richieste.lastFillPhases().listsKept);
        } else {
            // Never the stale read as it is: caught up with what changed, or read whole.
            EXPECT_FALSE(phases.requestsKept && phases.requestsCaughtUp < 0);
            if (!change.keepable) {
                EXPECT_FALSE(phases.requestsKept);
            }
        }
        annunci.close();
        richieste.close();
    }
}

TEST_F(WarmUpFill, ChangesCommittedWhileItReadsAreSeenByTheFirstPair)
{
    // The seat's changes land while the warm-up runs, before or during its reads.
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    {
        platform::db::Database seat;
        seat.open(m_db.db().settings());
        for (int i = 0; i < 4; ++i)
            runOn(seat, {QStringLiteral("update RICHIESTE set PREZZO_MAX=%1 where ID_RICHIESTA="
                                        "(select min(ID_RICHIESTA) from RICHIESTE)+%2")
                             .arg(70000 + 10000 * i)
                             .arg(i),
                         QStringLiteral("delete from RICHIESTE_COMUNI where ID=(select max(ID) "
                                        "from RICHIESTE_COMUNI)")});
    }
    MemTable &annunci = module.memTableAnnunci();
    MemTable &richieste = module.memTableRichieste();
    annunci.open();
    richieste.open();
    const FreshFills fresh = freshFills(m_db.db());
    EXPECT_EQ(tests::filledRows(annunci), fresh.listings);
    EXPECT_EQ(tests::filledRows(richieste), fresh.requests);
}

TEST_F(WarmUpFill, AFailedWarmUpOnlyMeansTheFirstFillReadsEverything)
{
    // The engine refuses a reader's attachment while WARM_REFUSED holds the number of the
    // attachment to refuse (counted from now on); 0 refuses every one.
    runOn(m_db.db(), {QStringLiteral("create table WARM_REFUSED (NTH integer)"),
                      QStringLiteral("create sequence WARM_ATTACHMENTS"),
                      QStringLiteral("create exception WARM_REFUSAL 'refused'")});
    runOn(m_db.db(),
          {QStringLiteral("create trigger WARM_REFUSE on connect as declare n integer; begin "
                          "n = gen_id(WARM_ATTACHMENTS, 1); if (exists(select 1 from "
                          "WARM_REFUSED where NTH=0) or n=(select max(NTH) from WARM_REFUSED)) "
                          "then exception WARM_REFUSAL; end")});
    struct Failure {
        const char *name;
        int refused; // the attachment refused
    };
    // The first refused: one of the warm-up's two reads fails, the other runs on the reader
    // that attaches next (the same one or the other, as they come).
    for (const Failure &failure : {Failure{"every attachment", 0}, Failure{"the first", 1}}) {
        SCOPED_TRACE(failure.name);
        runOn(m_db.db(),
              {QStringLiteral("delete from WARM_REFUSED"),
               QStringLiteral("alter sequence WARM_ATTACHMENTS restart with 0"),
               QStringLiteral("insert into WARM_REFUSED values (%1)").arg(failure.refused)});
        TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
        module.readers().settle();
        runOn(m_db.db(),
              {QStringLiteral("delete from WARM_REFUSED"),
               QStringLiteral("update RICHIESTE set PREZZO_MIN=1000 where ID_RICHIESTA=(select "
                              "max(ID_RICHIESTA) from RICHIESTE)")});
        {
            Transaction t(m_db.db());
            EXPECT_EQ(platform::db::generatorValue(t, QStringLiteral("WARM_ATTACHMENTS"), 0), 2)
                << "each of the warm-up's reads tried to attach";
            t.commit();
        }
        MemTable &annunci = module.memTableAnnunci();
        MemTable &richieste = module.memTableRichieste();
        annunci.open();
        EXPECT_FALSE(annunci.lastFillPhases().requestsKept) << "nothing was left to keep";
        richieste.open();
        const FreshFills fresh = freshFills(m_db.db());
        EXPECT_EQ(tests::filledRows(annunci), fresh.listings);
        EXPECT_EQ(tests::filledRows(richieste), fresh.requests);
    }
}

TEST_F(WarmUpFill, ClosingBeforeItEndsStopsItCleanly)
{
    // Modules made and destroyed at once: the warm-up is cut short, or never begins.
    for (int i = 0; i < 5; ++i)
        TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    module.memTableAnnunci().open();
    module.memTableRichieste().open();
    const FreshFills fresh = freshFills(m_db.db());
    EXPECT_EQ(tests::filledRows(module.memTableAnnunci()), fresh.listings);
    EXPECT_EQ(tests::filledRows(module.memTableRichieste()), fresh.requests);
}
