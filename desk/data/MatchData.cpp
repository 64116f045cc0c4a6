#include "desk/data/MatchData.h"

#include "desk/data/WarmUp.h"

namespace desk::data {

// Here, where the warm-up's requests are a complete type.
MatchData::MatchData(int readers) : workers(readers) {}

MatchData::~MatchData() = default;

} // namespace desk::data
