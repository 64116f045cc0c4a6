#pragma once

// The shipped database the benchmarks copy (its value: each benchmark's CMakeLists.txt).
namespace bench {

extern const char *const kShippedDatabase;

} // namespace bench
