#pragma once

// The built updater (its value: tests/updater/CMakeLists.txt).
namespace tests {

extern const char *const kUpdaterPath;

} // namespace tests
