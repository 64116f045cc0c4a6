#pragma once

// Paths of this build that the fixtures fall back on or run (their values:
// tests/support/CMakeLists.txt).
namespace tests {

extern const char *const kSourceDirFallback;    // the checkout, when ZELK_SOURCE_DIR is unset
extern const char *const kTestDatabaseFallback; // the shipped database, when ZELK_TEST_DATABASE is
extern const char *const kTestPython;           // Debian's python3, for the fake peers
extern const char *const kFirebirdServer;       // the server binary of the private server
extern const char *const kFirebirdIsql;

} // namespace tests
