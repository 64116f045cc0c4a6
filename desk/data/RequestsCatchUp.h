#pragma once

#include "desk/data/MatchData.h"
#include "desk/data/RequestCriteria.h"

#include <QSet>

#include <optional>
#include <vector>

namespace platform::db {
class Transaction;
} // namespace platform::db

namespace desk::data {

class TextDecoder;

// What changed in RICHIESTE and its three lists since the stamped reads the index's requests
// came from, read in one snapshot without fetching the rows that did not: every request's ID
// and row version, the list rows of versions the reads did not see, then the requests and
// lists of the requests those name. A row whose version the stamped read saw is the row it
// read. The lists have no key of their own: their counts must come out as the kept rows of the
// untouched requests plus the rows read now, or nothing is told apart (a row deleted or moved
// from a request nothing else touched); a list row of no request there now also stops it
// (the schema's keys delete a request's rows with it).
struct RequestsCatchUp {
    std::vector<RequestCriteria> changed; // new or changed requests, with their lists
    QSet<int> present;                    // every request now
    MatchData::RequestReads reads;        // the stamps and the lists' rows after the changes

    // Run in a Snapshot transaction begun after every stamp of kept was taken; none when the
    // changes cannot be told apart row by row (then everything is read again).
    static std::optional<RequestsCatchUp> read(platform::db::Transaction &transaction,
                                               const MatchData::RequestReads &kept,
                                               TextDecoder &texts);
};

} // namespace desk::data
