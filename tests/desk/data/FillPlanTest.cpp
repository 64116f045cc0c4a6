// What each fill reads and how it brings the index up to date, from what it shows and what
// the index holds.
#include "desk/data/FillPlan.h"

#include <gtest/gtest.h>

using desk::data::FillPlan;
using desk::data::planFill;
using desk::data::RecordKind;

namespace {

using Own = FillPlan::Own;
using Index = FillPlan::Index;
using Snapshot = FillPlan::Snapshot;

// One planFill input (record kind, whether the view is the full list, whether the index is already
// loaded) and the plan expected for it.
struct Case {
    const char *what;
    RecordKind kind;
    bool fullList;
    bool indexLoaded;
    FillPlan plan;
};

// Builds an expected plan with sends set to true for every case, unlike planIndexLoad(), whose
// plan sends nothing.
FillPlan plan(Own own, bool listingsWhole, bool requestsWhole, Index index, Snapshot snapshot)
{
    FillPlan p;
    p.own = own;
    p.listingsWhole = listingsWhole;
    p.requestsWhole = requestsWhole;
    p.sends = true;
    p.index = index;
    p.snapshot = snapshot;
    return p;
}

// The eight entries cover both kinds under every combination of fullList and indexLoaded. For a
// full list, indexLoaded leaves the plan unchanged: the other kind is read whole and this kind's
// own snapshot is kept. A match view over a loaded index reads nothing whole and leaves the
// snapshot untouched. Without the index, both kinds are read whole and the index is loaded before
// rows are put. The snapshot is then recorded for listings and forgotten for requests.
const Case kCases[] = {
    {"full listings: the requests kept or read whole", RecordKind::Listings, true, true,
     plan(Own::WholeHalves, false, true, Index::Load, Snapshot::KeepRequests)},
    {"full listings, no index yet", RecordKind::Listings, true, false,
     plan(Own::WholeHalves, false, true, Index::Load, Snapshot::KeepRequests)},
    {"full requests: the lists kept, the listings read whole", RecordKind::Requests, true, true,
     plan(Own::WholeHalves, true, false, Index::Load, Snapshot::KeepLists)},
    {"full requests, no index yet", RecordKind::Requests, true, false,
     plan(Own::WholeHalves, true, false, Index::Load, Snapshot::KeepLists)},
    {"listing match view over the index", RecordKind::Listings, false, true,
     plan(Own::ViewIds, false, false, Index::PutRows, Snapshot::Untouched)},
    {"request match view over the index", RecordKind::Requests, false, true,
     plan(Own::ViewIds, false, false, Index::PutRows, Snapshot::Untouched)},
    {"listing match view first: both kinds whole", RecordKind::Listings, false, false,
     plan(Own::ViewIds, true, true, Index::LoadThenPutRows, Snapshot::Record)},
    // Its own requests, read in a snapshot of their own, go over the whole reads.
    {"request match view first: nothing left to keep", RecordKind::Requests, false, false,
     plan(Own::ViewIds, true, true, Index::LoadThenPutRows, Snapshot::Forget)},
};

} // namespace

TEST(FillPlan, EachFillReadsWhatItsViewAndTheIndexNeed)
{
    for (const Case &c : kCases) {
        // Names the failing case in the message, since the comparison below reports only true or
        // false.
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(planFill(c.kind, c.fullList, c.indexLoaded) == c.plan);
    }
}

TEST(FillPlan, ARefreshBeforeAnyFillLoadsTheIndexAlone)
{
    // Takes no view or kind: the expected plan owns nothing, reads both kinds whole, sends
    // nothing, only loads the index and records the snapshot.
    FillPlan p = desk::data::planIndexLoad();
    EXPECT_EQ(p.own, Own::None);
    EXPECT_TRUE(p.listingsWhole && p.requestsWhole);
    EXPECT_FALSE(p.sends);
    EXPECT_EQ(p.index, Index::Load);
    EXPECT_EQ(p.snapshot, Snapshot::Record);
}
