#pragma once

// The built set-up program (its value: tests/setup/CMakeLists.txt).
namespace tests {

extern const char *const kAllestorPath;

} // namespace tests
