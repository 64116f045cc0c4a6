#pragma once

// This build's package, folder and tools, for the package's tests (their values:
// tests/package/CMakeLists.txt).
namespace tests {

extern const char *const kPackageFile;  // made by the fixture package_make
extern const char *const kBuildFolder;  // the build folder the package is made from
extern const char *const kCMakeCommand; // cmake, cpack and the build tool of this build
extern const char *const kCPackCommand;
extern const char *const kBuildProgram;
extern const char *const kCMakeGenerator;
extern const char *const kCxxCompiler; // the compiler, and the compiler cache (empty: none)
extern const char *const kCompilerCache;

} // namespace tests
