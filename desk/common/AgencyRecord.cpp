/*
 * Reads the options row with ID 0 into an AgencyRecord inside a read-only transaction of its own;
 * the short column set leaves the phones and web site unread.
 */
#include "desk/common/AgencyRecord.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::common {

AgencyRecord AgencyRecord::read(platform::db::Database &database, Columns columns)
{
    using platform::db::Query;
    const bool full = columns == Columns::Full;
    platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
    Query query(transaction,
                full ? QStringLiteral("select AZ_RAGSOC, AZ_INDIRIZZO, AZ_CITTA, AZ_CAP, AZ_PROV, "
                                      "AZ_PIVA, AZ_LOGO, AZ_TEL1, AZ_TEL2, AZ_TEL3, AZ_CELL, "
                                      "AZ_SITOWEB, AZ_EMAIL from OPZIONI where ID=0")
                     : QStringLiteral("select AZ_RAGSOC, AZ_INDIRIZZO, AZ_CITTA, AZ_CAP, AZ_PROV, "
                                      "AZ_PIVA, AZ_LOGO, AZ_EMAIL from OPZIONI where ID=0"));
    query.execute();
    AgencyRecord record;
    // With no row the record stays default-built, all texts empty, and the transaction is still
    // committed.
    if (query.next()) {
        record.name = query.asText(QStringLiteral("AZ_RAGSOC"));
        record.address = query.asText(QStringLiteral("AZ_INDIRIZZO"));
        record.town = query.asText(QStringLiteral("AZ_CITTA"));
        record.postalCode = query.asText(QStringLiteral("AZ_CAP"));
        record.province = query.asText(QStringLiteral("AZ_PROV"));
        record.vatNumber = query.asText(QStringLiteral("AZ_PIVA"));
        record.logoPath = query.asText(QStringLiteral("AZ_LOGO"));
        record.email = query.asText(QStringLiteral("AZ_EMAIL"));
        // These five columns are only in the full select, so reading them for the short set would
        // name columns the query never selected.
        if (full) {
            record.phone1 = query.asText(QStringLiteral("AZ_TEL1"));
            record.phone2 = query.asText(QStringLiteral("AZ_TEL2"));
            record.phone3 = query.asText(QStringLiteral("AZ_TEL3"));
            record.mobile = query.asText(QStringLiteral("AZ_CELL"));
            record.webSite = query.asText(QStringLiteral("AZ_SITOWEB"));
        }
    }
    // The query is closed before the commit that ends the transaction.
    query.close();
    transaction.commit();
    return record;
}

} // namespace desk::common
