#pragma once

#include <QtGlobal>

namespace platform::db {
class Transaction;
}
namespace platform::exchange {
class PortalCsvRecord;
}

namespace outbound::portal {

// Writes the record of a portal listing file into ANNUNCI_IMMOBILI on the caller's
// transaction: over the local listing `localId`, or as a new listing (key from
// GEN_ANNUNCI_IMMOBILI_ID, price shown, not yet published) when it is 0. Every column the
// portal sends is copied, cut to its width (a column the file lacks becomes null), the short
// description into DESCRIZIONE_VETRINA; the owner is the client the portal's ID_PROPRIETARIO
// names, else `fallbackClient`; ID_STORICO the portal's id. Returns the listing's key.
// Errors leave as platform::db::DbError.
qint32 writeImportedListing(platform::db::Transaction &transaction,
                            const platform::exchange::PortalCsvRecord &listing, qint32 localId,
                            qint32 portalId, qint32 fallbackClient);

} // namespace outbound::portal
