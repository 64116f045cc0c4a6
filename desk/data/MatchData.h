#pragma once

#include "desk/data/LoadWorkers.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/TableStamp.h"

#include <cstddef>
#include <vector>

namespace desk::data {

// What the two in-memory tables share of the matching: the live index over every listing
// and every request (loaded whole by each full fill, and when a match view or a refresh needs
// it and it is not loaded; kept current record by record by the refreshes), and the workers
// that read from the database at the same time. GUI thread only.
struct MatchData {
    explicit MatchData(int readers = 2);

    MatchIndex index;
    bool loaded = false; // the index holds every listing and every request
    // The rows of each request list (towns, listing types, property types) at the last read
    // of all of them: room for as many is made at the next.
    size_t listRows[3] = {0, 0, 0};
    // The full reads the index's requests came from: RICHIESTE and its three lists (towns,
    // listing types, property types), each stamped with what it saw. A listing fill keeps the
    // index's requests while none of them changed, or catches them up with what changed
    // (RequestsCatchUp), instead of reading them again (the refreshes since then read what a
    // save committed, which the stamps tell apart).
    // A request fill takes the lists' rows kept here (in the order read) while no list changed.
    struct ListValue {
        int request = 0;
        int value = 0;
    };
    struct RequestReads {
        std::vector<StampedTable> requests; // RICHIESTE whole, or the parts it was read in
        TableStamp lists[3];
        std::vector<ListValue> listValues[3];
        bool listsSet() const
        {
            return lists[0].isSet() && lists[1].isSet() && lists[2].isSet();
        }
        // Reads about to be made, counting from since (TableStamp::from()): RICHIESTE whole
        // and the three lists.
        static RequestReads from(qint64 since)
        {
            RequestReads out;
            out.requests = {{QStringLiteral("RICHIESTE"), TableStamp::from(since)}};
            for (TableStamp &list : out.lists)
                list = TableStamp::from(since);
            return out;
        }
        bool isSet() const
        {
            if (requests.empty() || !listsSet())
                return false;
            for (const StampedTable &part : requests)
                if (!part.stamp.isSet())
                    return false;
            return true;
        }
    } requestReads;
    LoadWorkers workers;
};

} // namespace desk::data
