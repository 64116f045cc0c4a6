#include "desk/data/MatchData.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace desk::data {

MatchData::MatchData(int readers) : workers(readers)
{
#if defined(__GLIBC__)
    // The reading threads build the rows the tables keep. In allocation arenas of their own,
    // what a fill frees around those rows stays resident (about 45 MB for the large agency);
    // in the one arena of the program it is reused, and the fills run no slower.
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_ARENA_MAX, 1); });
#endif
}

} // namespace desk::data
