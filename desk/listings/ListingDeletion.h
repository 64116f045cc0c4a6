#pragma once

namespace platform::db {
class Database;
}

namespace desk::listings {

// "Elimina Annuncio" in the database: the listing's row goes, and with it (by the schema's
// cascades and triggers) its photo and video rows, the messages sent about it, its places in
// the magazine queues and its appointments. Committed at once in a transaction of its own.
// False when no row had that ID (another seat deleted it meanwhile). Errors are thrown as
// platform::db::DbError and leave everything as it was.
class ListingDeletion {
public:
    static bool run(platform::db::Database &database, int listingId);
};

} // namespace desk::listings
