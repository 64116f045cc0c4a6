#pragma once

#include "desk/data/RowFilter.h"

#include <QDate>
#include <QString>

#include <optional>

namespace desk::requests {

// What the request search's filter bar holds, as plain values.
struct RequestFilterValues {
    std::optional<int> clientId; // the chosen client's ID_CLIENTE; none: any client
    QDate from;                  // DATA_ULT_MODIFICA from this day's start; null: no bound
    QDate to;                    // ... up to this whole day; null: no bound
    QString town;                // a name of the town list; blank: any
    double priceMin = 0;         // bounds: 0 is no bound (a negative value is one)
    double priceMax = 0;
};

// The filter of the request search over MemTableRichieste, clause by clause in this order:
// client, first day, last day, town, minimum and maximum price. Bounds are truncated towards
// zero and count whenever they are not 0.
//
// The last day counts whole: the clause keeps every change before the next day's start, to
// the last millisecond the table holds (a change at 23:59:59.5 is that day's).
class RequestSearchFilter {
public:
    static desk::data::RowFilter build(const RequestFilterValues &values);

    // The date presets ("Date Predef."): tag 0 a week before `today`, else `months` (1, 2, 3,
    // 6, 12) back on the same day of the month, clipped to the month's last day (31 March
    // gives the last day of February).
    static QDate presetStart(const QDate &today, int tag);
};

} // namespace desk::requests
