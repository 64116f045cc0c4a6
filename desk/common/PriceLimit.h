#pragma once

namespace desk::common {

// The largest price (in euro) a record editor takes: eleven digits before the decimal mark.
// Well inside the database's currency, a 64-bit count of ten-thousandths (about 9,2 * 10^14),
// which platform::db::Query::bindCurrency refuses to leave.
inline constexpr double kLargestPrice = 99999999999.99;

} // namespace desk::common
