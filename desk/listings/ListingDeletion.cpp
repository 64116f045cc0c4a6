/*
 * Deletes one listing's row by its ID inside a transaction of its own and reports whether any row
 * was removed.
 */
#include "desk/listings/ListingDeletion.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::listings {

bool ListingDeletion::run(platform::db::Database &database, int listingId)
{
    platform::db::Transaction transaction(database);
    platform::db::Query remove(transaction,
                               QStringLiteral("delete from ANNUNCI_IMMOBILI where "
                                              "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
    remove.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    remove.execute();
    // Zero rows means no row carried that ID. The commit still runs in that case, so the caller
    // simply gets false.
    const bool deleted = remove.rowsAffected() > 0;
    transaction.commit();
    return deleted;
}

} // namespace desk::listings
