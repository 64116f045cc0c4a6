/*
 * Applies the header's allocator settings through glibc's mallopt and malloc_trim. Elsewhere both
 * bodies are empty.
 */
#include "desk/data/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desk::data {

void HeapTuning::atProgramStart()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void HeapTuning::giveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace desk::data
