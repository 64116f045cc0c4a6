// The two directions of the matching are one rule: on seeded random agencies of awkward
// values, for every active listing L and every request R, R is among L's matches exactly when
// L is among R's; an inactive listing is among no request's matches.
#include "tests/desk/data/AwkwardAgency.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QSet>

using desk::data::MemTable;

namespace {

QHash<int, QSet<int>> matchesByRecord(const MemTable &table)
{
    QHash<int, QSet<int>> out;
    for (int row = 0; row < table.recordCount(); ++row) {
        const QList<int> &ids = table.matchIds(row);
        out.insert(table.recordId(row), QSet<int>(ids.begin(), ids.end()));
    }
    return out;
}

class MatchSymmetry : public ::testing::TestWithParam<unsigned> {};

} // namespace

// Regression: the listing side followed its own clauses, so a listing whose balcony, garden
// or condition was '' (or 3.5 rooms against a minimum of 4) matched a request that did not
// list it back.
TEST_P(MatchSymmetry, RequestIsInListingMatchesExactlyWhenListingIsInRequestMatches)
{
    tests::TestDatabase db;
    {
        platform::db::Transaction t(db.db());
        tests::AwkwardAgency::write(t, GetParam(), {700, 700, 0});
        t.commit();
    }
    QSet<int> active;
    {
        platform::db::Transaction t(db.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, QStringLiteral("select ID_ANNUNCIO_IMMOBILE from "
                                                "ANNUNCI_IMMOBILI where ELIMINATO='N'"));
        q.execute();
        while (q.next())
            active.insert(q.asInt(0));
    }

    desk::data::TDataModuleQueryComposte module(db.db(), tests::progressWindows(nullptr));
    module.memTableAnnunci().open();
    module.memTableRichieste().open();
    const QHash<int, QSet<int>> ofListing = matchesByRecord(module.memTableAnnunci());
    const QHash<int, QSet<int>> ofRequest = matchesByRecord(module.memTableRichieste());
    ASSERT_EQ(ofListing.size(), 700);
    ASSERT_EQ(ofRequest.size(), 700);

    int pairs = 0;
    for (auto l = ofListing.begin(); l != ofListing.end(); ++l) {
        for (auto r = ofRequest.begin(); r != ofRequest.end(); ++r) {
            const bool fromListing = l->contains(r.key());
            const bool fromRequest = r->contains(l.key());
            if (active.contains(l.key())) {
                ASSERT_EQ(fromListing, fromRequest)
                    << "listing " << l.key() << ", request " << r.key();
                pairs += fromListing ? 1 : 0;
            } else {
                ASSERT_FALSE(fromRequest) << "inactive listing " << l.key();
            }
        }
    }
    EXPECT_GT(pairs, 100) << "the agency must hold matches";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MatchSymmetry, ::testing::Values(7u, 1999u, 20240315u));
