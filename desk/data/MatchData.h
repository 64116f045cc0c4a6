#pragma once

#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/RequestSnapshot.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

namespace desk::data {

struct WarmRequests;

// What the two in-memory tables share of the matching: the live index over every listing
// and every request (loaded whole by each full fill, and when a match view or a refresh needs
// it and it is not loaded; kept current record by record by the refreshes), what the fills
// know of the requests they read before, and the workers that read from the database at the
// same time. Made, used and destroyed on the GUI thread; each member says which other
// threads reach it, and when.
struct MatchData {
    explicit MatchData(int readers = 2);
    ~MatchData();

    // Written on the GUI thread only; the workers read it while they match a fill's rows
    // (FillRunner::share()), when nothing writes it.
    MatchIndex index;
    bool loaded = false; // the index holds every listing and every request; GUI thread
    // The rows of each request list at the last read of all of them: room for as many is
    // made at the next. Written on the GUI thread once a fill's reads have ended, read by the
    // next fill's reads on the workers.
    MatchDataLoader::PerList<size_t> listRows{};
    // The rows the readers' warm-up counted or read before the first fill (WarmUp), 0 until
    // it has: that fill makes room for as many, its index being still empty. Written by the
    // warm-up's readers on the workers, read on the GUI thread and by the fills' reads.
    std::atomic<size_t> countedListings{0};
    std::atomic<size_t> countedRequests{0};
    MatchDataLoader::PerList<std::atomic<size_t>> countedListRows{};
    // GUI thread, but for RequestSnapshot::bringUpToDate(), which a fill's reads call on the
    // workers (it locks a mutex of its own).
    RequestSnapshot snapshot;
    // The warm-up's requests, set under warmMutex by the reader that ends the warm-up, until
    // the first fill that loads the index takes them on the GUI thread (WarmUp::adopt);
    // pending (GUI thread only) while the warm-up is not yet taken.
    std::mutex warmMutex;
    std::unique_ptr<WarmRequests> warm;
    bool warmPending = false;
    // Last: the workers stop before what their tasks write is freed. Driven from the GUI
    // thread.
    LoadWorkers workers;

    // The rows a whole read of each table is expected to give: as many as the last read gave,
    // or before any as the warm-up counted. Asked on the GUI thread; the list rows also by
    // the fills' reads of the lists on the workers.
    size_t expectedListings() const
    {
        return index.listingCount() > 0 ? size_t(index.listingCount()) : countedListings.load();
    }
    size_t expectedRequests() const
    {
        return index.requestCount() > 0 ? size_t(index.requestCount()) : countedRequests.load();
    }
    size_t expectedListRows(size_t list) const
    {
        return listRows[list] > 0 ? listRows[list] : countedListRows[list].load();
    }
};

} // namespace desk::data
