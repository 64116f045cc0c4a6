#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"
#include "desk/data/SendStatistics.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace desk::data {

class TextDecoder;

// Reads what the matching needs in a handful of statements: the columns the rule reads of
// every listing or request, the requests' lists, the names the summaries show and the
// send statistics, for a whole table or for a list of IDs. Each read stands alone, so that
// several run at once on their own attachments. Errors are thrown as platform::db::DbError.
class MatchDataLoader {
public:
    // Runs a select (without a where clause) once over the whole table (ids null), or for the
    // given IDs (any number; " where <idColumn> in (...)" is appended and the statement run
    // once per chunk of them), grouped by groupBy when given; calls row for every row.
    static void forEachRow(platform::db::Transaction &transaction, const QString &sql,
                           const QString &idColumn, const QList<int> *ids,
                           const std::function<void(const platform::db::Query &)> &row,
                           const QString &groupBy = QString());

    // The condition of one of the two halves (part 0 or 1) of a whole table, by the parity
    // of its ID: read at once on two attachments.
    static QString half(const QString &idColumn, int part);

    // The select list of a listing's criteria columns (alias "AI." style prefix), read back
    // with readListing() from the given first column.
    static QString listingColumns(const QString &alias);
    static constexpr int kListingColumns = 19;
    static ListingCriteria readListing(const platform::db::Query &query, int first,
                                       TextDecoder &texts);

    // The same for a request (its lists are read apart).
    static QString requestColumns(const QString &alias);
    static constexpr int kRequestColumns = 21;
    static RequestCriteria readRequest(const platform::db::Query &query, int first,
                                       TextDecoder &texts);

    // Every listing, active or not; every request, without its lists. expected: about how
    // many there are (room is made for them at once); versions, when given: each request's
    // row version (RDB$RECORD_VERSION), in the order of the criteria.
    static std::vector<ListingCriteria> listings(platform::db::Transaction &transaction,
                                                 TextDecoder &texts, int expected = 0);
    static std::vector<RequestCriteria> requests(platform::db::Transaction &transaction,
                                                 TextDecoder &texts, int expected = 0,
                                                 std::vector<qint64> *versions = nullptr);

    // A request list's rows, in the order of the table, as the request's own detail
    // statement returns them; rows with a null request or value are left out. With names
    // (for given IDs only: a whole table costs less with names()), each row also has the
    // name of its town or type, null when the reference row is missing.
    enum class List { Towns, ListingTypes, PropertyTypes };
    // Every list, in the order the fills number them. Each count and each array of the lists
    // follows it: a list added here is read, attached, stamped and caught up with the others.
    static constexpr List kLists[] = {List::Towns, List::ListingTypes, List::PropertyTypes};
    static constexpr size_t kListCount = std::size(kLists);
    // One value per list, at the list's place in kLists.
    template <class T> using PerList = std::array<T, kListCount>;
    struct ListRow {
        int request = 0;
        int value = 0;
        QString name;
        int key = 0; // the row's own ID, in a list that has one (towns, property types)
    };
    using ListRows = std::vector<ListRow>;
    // expected: about how many rows there are (room is made for them at once); versions,
    // when given: the row version of every row read, also of those left out.
    static ListRows listRows(platform::db::Transaction &transaction, List list,
                             const QList<int> *ids, bool withNames, TextDecoder &texts,
                             size_t expected = 0, std::vector<qint64> *versions = nullptr);
    // The list's table, its column of the town or type, and its own key (empty: none), as the
    // statements name them.
    static QString tableName(List list);
    static QString valueColumn(List list);
    static QString keyColumn(List list);
    // The names in the list's reference table (COMUNI.NOME, TIPOLOGIE_ANNUNCI.DESCRIZIONE,
    // TIPOLOGIE_IMMOBILI.DESCRIZIONE_PLURALE) of the values the rows hold, by ID.
    static QHash<int, QString> names(platform::db::Transaction &transaction, List list,
                                     const ListRows &rows, TextDecoder &texts);
    // Appends each row's value to the list of its request among the given ones.
    static void attach(std::vector<RequestCriteria> &requests, List list, const ListRows &rows);
    // The given requests read again, each with its lists (a request gone is left out); rows,
    // when given: what each list's read gave, with the rows' keys.
    static std::vector<RequestCriteria> requestsById(platform::db::Transaction &transaction,
                                                     const QList<int> &ids, TextDecoder &texts,
                                                     PerList<ListRows> *rows = nullptr);

    // The send statistics (RICHIESTE_EMAIL) by listing or by request, of every record or of
    // the given IDs.
    enum class SentBy { Listing, Request };
    static QHash<int, SendStatistics> sends(platform::db::Transaction &transaction, SentBy by,
                                            const QList<int> *ids);
};

} // namespace desk::data
