#pragma once

#include "desk/shell/TFormMain.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace tests {

// What the start prepares for the main window, over the database installed in `folder`.
desk::shell::StartResult startedIn(const ProgramFolder &folder);

// A main window over a fresh database in a program folder of its own, shown offscreen at
// 1000 × 700. Every question goes to `prompter`.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window and, unless told otherwise, shows it; tests that set options
    // first call it themselves.
    void openMainWindow(bool show = true);
    // Lets queued work run: deferred deletes, single-shot timers of 0 ms.
    static void settle();

    ProgramFolder folder;
    ScriptedPrompter prompter;
    std::unique_ptr<desk::shell::TFormMain> window;
    bool openOnSetUp = true;
};

} // namespace tests
