#pragma once

#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/RequestSnapshot.h"

#include <cstddef>

namespace desk::data {

// What the two in-memory tables share of the matching: the live index over every listing
// and every request (loaded whole by each full fill, and when a match view or a refresh needs
// it and it is not loaded; kept current record by record by the refreshes), what the fills
// know of the requests they read before, and the workers that read from the database at the
// same time. GUI thread only.
struct MatchData {
    explicit MatchData(int readers = 2) : workers(readers) {}

    MatchIndex index;
    bool loaded = false; // the index holds every listing and every request
    // The rows of each request list (towns, listing types, property types) at the last read
    // of all of them: room for as many is made at the next.
    size_t listRows[3] = {0, 0, 0};
    RequestSnapshot snapshot;
    LoadWorkers workers;
};

} // namespace desk::data
