#pragma once

namespace desk::data {

// Where the time of one fill of an in-memory table went, in milliseconds. The reads run on
// several attachments at once: their phases are summed over the workers, and readWall is
// the time the fill waited for them.
struct FillPhases {
    double fetch = 0;      // database reads, texts aside
    double decoding = 0;   // CP1252 texts (each distinct repeated text once)
    double index = 0;      // the matching index brought up to date
    double matching = 0;   // the rows' matches
    double statistics = 0; // send statistics, read and set
    double handOver = 0;   // ordering the rows and handing them to the table's model
    double progress = 0;   // the progress shown (the window's steps and repaints)
    double readWall = 0;
    int rows = 0;
    bool requestsKept = false; // a listing fill kept the index's requests (perhaps caught up)
    bool listsKept = false;    // a request fill took the lists' rows kept (none changed)
    int requestsCaughtUp = -1; // requests kept, with this many read again as changed (-1: no)
};

} // namespace desk::data
