#pragma once

namespace desk::data {

// The process's allocator, set for what the fills do to the heap (glibc only; elsewhere
// these do nothing).
class HeapTuning {
public:
    // Once at program start, before any other thread exists: one allocation arena for every
    // thread. The fills' reading threads build the rows the tables keep; in arenas of their
    // own, what a fill frees around those rows stays resident (about 45 MB for the large
    // agency); in the one arena it is reused, and the fills run no slower.
    static void atProgramStart();
    // After a full fill: what was read for the index goes back to the system, once the
    // matching has reused what it could of it.
    static void giveBack();
};

} // namespace desk::data
