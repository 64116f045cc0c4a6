#pragma once

// The database maker and the Setup.ini the build made with it (their values:
// tests/desk/data/CMakeLists.txt).
namespace tests {

extern const char *const kMakeDbProgram;
extern const char *const kShippedSetupIni;

} // namespace tests
