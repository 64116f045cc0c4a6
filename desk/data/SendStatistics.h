#pragma once

#include "desk/data/DayTime.h"

#include <optional>

namespace desk::data {

// What RICHIESTE_EMAIL says about one listing or one request: to how many distinct records of
// the other kind it was sent (N_INVII) and when last (DATA_ULT_INVIO; none when never).
struct SendStatistics {
    int recipients = 0;
    std::optional<DayTime> lastSent;
};

} // namespace desk::data
