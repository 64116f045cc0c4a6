#pragma once

#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/RequestSnapshot.h"
#include "desk/data/WarmUp.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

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
    // The rows the readers' warm-up counted or read before the first fill (WarmUp), 0 until
    // it has: that fill makes room for as many, its index being still empty.
    std::atomic<size_t> countedListings{0};
    std::atomic<size_t> countedRequests{0};
    std::atomic<size_t> countedListRows[3] = {0, 0, 0};
    RequestSnapshot snapshot;
    // The warm-up's requests, set by the reader that ends it, until the first fill that loads
    // the index takes them (WarmUp::adopt); pending while the warm-up is not yet taken.
    std::mutex warmMutex;
    std::unique_ptr<WarmRequests> warm;
    bool warmPending = false; // GUI thread only
    // Last: the workers stop before what their tasks write is freed.
    LoadWorkers workers;

    // The rows a whole read of each table is expected to give: as many as the last read gave,
    // or before any as the warm-up counted.
    size_t expectedListings() const
    {
        return index.listingCount() > 0 ? size_t(index.listingCount()) : countedListings.load();
    }
    size_t expectedRequests() const
    {
        return index.requestCount() > 0 ? size_t(index.requestCount()) : countedRequests.load();
    }
    size_t expectedListRows(int list) const
    {
        return listRows[list] > 0 ? listRows[list] : countedListRows[list].load();
    }
};

} // namespace desk::data
