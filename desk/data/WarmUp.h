#pragma once

#include "desk/data/FillReads.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/RequestCriteria.h"

#include <vector>

namespace platform::db {
class Database;
}

namespace desk::data {

struct MatchData;

// What the readers' warm-up read of the requests: RICHIESTE and its lists whole, with
// the versions seen, by reads whose snapshots began after since was taken, as a fill's do.
struct WarmRequests {
    qint64 since = 0;                      // the oldest transaction active before the reads began
    std::vector<RequestCriteria> requests; // with their lists
    SeenVersions seen;
    MatchDataLoader::PerList<MatchDataLoader::ListRows> lists;
    MatchIndex index; // the requests alone
};

// The readers' warm-up as the program starts. In the background, each reader attaches; one
// reads the requests and their lists whole and loads them into an index of their own, the
// other counts the other tables the first full fills read whole (a count reads every page, so
// the engine's cache then holds them, and the fill makes room for as many rows). The first
// fill that loads the index takes the requests' part over (adopt()): its snapshot then asks
// whether the tables still hold what the warm-up read, as after any earlier fill, and reads
// what changed or everything. A warm-up that failed or was stopped leaves nothing to take.
class WarmUp {
public:
    // Returns at once; the module's attachment only tells which transactions are active.
    static void start(MatchData &data, platform::db::Database &database);
    // Before the reads of a fill that loads the index (GUI thread): once the warm-up has
    // ended, its requests become the index's, known to the snapshot, unless the index was
    // loaded meanwhile. Only the first call does anything.
    static void adopt(MatchData &data);
};

} // namespace desk::data
