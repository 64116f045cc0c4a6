#pragma once

#include <QStringList>

namespace platform::db {
class Transaction;
}

namespace platform::exchange {
class PortalCsv;
}

namespace outbound::portal {

// IMPORTAZIONE_ANNUNCI: the agency's listings as the portal holds them, from the list the
// exchange server last sent (ID, reference, last update, photo and video counts). Emptied and
// written again from each new list, on the caller's transaction.
enum class PortalListUse {
    Import,     // the initial import's list: each row waits to be imported (STATO as defaulted)
    Comparison, // the publication's comparison: the portal's own ELIMINATO, every row done
};

void rewritePortalListTable(platform::db::Transaction &transaction,
                            const platform::exchange::PortalCsv &list, PortalListUse use);

// The columns of the listing list that rewritePortalListTable() reads.
QStringList portalListColumns();

} // namespace outbound::portal
