#include "desk/data/FillPlan.h"

namespace desk::data {

FillPlan planFill(RecordKind kind, bool fullList, bool indexLoaded)
{
    const bool listings = kind == RecordKind::Listings;
    FillPlan plan;
    plan.sends = true;
    if (fullList) {
        // Every record of its own kind: its rows' criteria are those of the index; the other
        // kind is read whole (the requests, unless the snapshot spares them).
        plan.own = FillPlan::Own::WholeHalves;
        plan.listingsWhole = !listings;
        plan.requestsWhole = listings;
        plan.index = FillPlan::Index::Load;
        plan.snapshot = listings ? FillPlan::Snapshot::KeepRequests : FillPlan::Snapshot::KeepLists;
        return plan;
    }
    plan.own = FillPlan::Own::ViewIds;
    if (indexLoaded)
        return plan;
    // A match view before the index holds every record: both kinds whole, then the view's
    // rows. Own requests read in a snapshot of their own over those of the whole reads leave
    // the index no longer what those saw.
    plan.listingsWhole = true;
    plan.requestsWhole = true;
    plan.index = FillPlan::Index::LoadThenPutRows;
    plan.snapshot = listings ? FillPlan::Snapshot::Record : FillPlan::Snapshot::Forget;
    return plan;
}

FillPlan planIndexLoad()
{
    FillPlan plan;
    plan.listingsWhole = true;
    plan.requestsWhole = true;
    plan.index = FillPlan::Index::Load;
    plan.snapshot = FillPlan::Snapshot::Record;
    return plan;
}

} // namespace desk::data
