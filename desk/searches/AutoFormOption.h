#pragma once

namespace platform::db {
class Database;
}

namespace desk::searches {

// OPZIONI.AUTO_FORM, the search the main window opens at start: 1 the listing search, 2 the
// request search, 3 the client search, 0 none. Each call runs in a short transaction of its
// own; errors are thrown as platform::db::DbError.
class AutoFormOption {
public:
    static constexpr int kNone = 0;
    static constexpr int kListingSearch = 1;
    static constexpr int kRequestSearch = 2;
    static constexpr int kClientSearch = 3;

    // The stored value; null or a value that is not a whole number reads as kNone.
    static int read(platform::db::Database &database);
    static void write(platform::db::Database &database, int value);
};

} // namespace desk::searches
