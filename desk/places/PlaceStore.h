#pragma once

#include "desk/places/PlaceItem.h"

#include <vector>

namespace platform::db {
class Transaction;
}

namespace desk::places {

// Reads the place tables NAZIONI, REGIONI, PROVINCE and COMUNI, every list in name order.
// Errors are thrown as platform::db::DbError.
class PlaceStore {
public:
    explicit PlaceStore(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    std::vector<PlaceItem> nations();
    std::vector<PlaceItem> regions(int nationId);
    std::vector<PlaceItem> provinces(int regionId);
    // Every COMUNI row of the province, towns and zones alike, under their stored names.
    std::vector<PlaceItem> provinceRows(int provinceId);

private:
    std::vector<PlaceItem> read(const QString &sql, const QString &idColumn,
                                const QString &parameter, int parameterValue);

    platform::db::Transaction &m_transaction;
};

} // namespace desk::places
