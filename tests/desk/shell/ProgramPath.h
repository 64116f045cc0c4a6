#pragma once

// The built main program (its value: tests/desk/shell/Shell.cmake).
namespace tests {

extern const char *const kProgramPath;

} // namespace tests
