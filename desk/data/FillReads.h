#pragma once

#include "desk/data/ColumnStore.h"
#include "desk/data/ListingCriteria.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/RequestCriteria.h"
#include "desk/data/SendStatistics.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Transaction;
} // namespace platform::db

namespace desk::data {

class TextDecoder;

// The row versions (RDB$RECORD_VERSION) whole reads of RICHIESTE and of its lists saw,
// for RequestSnapshot: one per request read, in the order of the criteria, and one per list
// row read, also of a row left out.
struct SeenVersions {
    std::vector<qint64> requests;
    MatchDataLoader::PerList<std::vector<qint64>> lists;
};

// The rows a table's own reads give, with the criteria of their records (of the table's kind)
// and the key of their order in a match view (a null key first).
struct FillRows {
    explicit FillRows(const QList<MemTableColumn> &columns) : store(columns) {}
    ColumnStore store;
    std::vector<ListingCriteria> listings;
    std::vector<RequestCriteria> requests;        // every request read, also one without a row
    std::vector<std::optional<double>> viewOrder; // per row
    MatchDataLoader::PerList<MatchDataLoader::ListRows> lists;
    MatchDataLoader::PerList<QHash<int, QString>> names;
    SeenVersions seen; // of a read of every request
    // Rows read at the same time by reads of their own (a whole table in halves), appended to
    // these by mergeParts() once every read has ended; only the store, the criteria, the
    // order keys and the requests' versions are taken.
    std::vector<std::unique_ptr<FillRows>> parts;
    FillRows &addPart();
    // Room for rows records of one kind (listings, or requests), with their versions when
    // seen; each part gets room for half of them.
    void reserve(size_t rows, bool listingRows, bool versions);
    void mergeParts();
};

// A read of its own, on a worker's attachment, filling members of its own.
using FillRead = std::function<void(platform::db::Transaction &, TextDecoder &)>;

// Everything one fill's reads give (FillRunner::read()).
struct FillReads {
    explicit FillReads(const QList<MemTableColumn> &columns) : own(columns) {}
    FillRows own;
    std::vector<ListingCriteria> listings; // every listing, when read whole
    std::vector<RequestCriteria> requests; // every request, with its lists, when read whole
    // Every request list, with the requests.
    MatchDataLoader::PerList<MatchDataLoader::ListRows> lists;
    SeenVersions seen; // of those reads
    QHash<int, SendStatistics> sends;
};

} // namespace desk::data
