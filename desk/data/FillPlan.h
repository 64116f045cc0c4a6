#pragma once

namespace desk::data {

// The two kinds of record the in-memory tables show, each matched against the other.
enum class RecordKind { Listings, Requests };

// What one fill of an in-memory table reads and how it brings the matching index up to date,
// made by planFill() from what the table shows and what the index holds; FillRunner carries
// out the reads, MatchTableSource the rest.
struct FillPlan {
    enum class Own {
        None,        // no row of the table's own (the index loaded for a refresh)
        ViewIds,     // the records of the view, by ID
        WholeHalves, // every record, in two halves by the parity of the ID, read at once
    };
    enum class Index {
        PutRows,         // the index holds every record: the view's own rows are put into it
        Load,            // loaded whole from the reads
        LoadThenPutRows, // loaded whole, then the view's own rows (read apart) put over it
    };
    // What the fill does with the snapshot of the requests (RequestSnapshot).
    enum class Snapshot {
        Untouched,    // the index's requests change by single rows read after its reads
        KeepRequests, // the requests and their lists kept or caught up when it can, read whole
                      // otherwise; what the index then holds is recorded
        KeepLists,    // the lists' rows kept while no list changed; the own rows recorded
        Record,       // the whole reads recorded
        Forget,       // the index holds rows of another snapshot than the whole reads
    };

    Own own = Own::None;
    bool listingsWhole = false; // every listing's criteria, for the index
    bool requestsWhole = false; // every request's criteria and its lists, for the index
    bool sends = false;         // the send statistics of the own rows
    Index index = Index::PutRows;
    Snapshot snapshot = Snapshot::Untouched;

    bool operator==(const FillPlan &) const = default;
};

// The plan of a fill of a table of the given kind: of its full list or of a match view, with
// the index holding every record or not.
FillPlan planFill(RecordKind kind, bool fullList, bool indexLoaded);
// The plan of loading the index alone (a refresh before any fill).
FillPlan planIndexLoad();

} // namespace desk::data
