// The help window as the main window opens it, among the child windows. The window runs the
// browser engine, so this case lives in a test of its own that is marked as running it.
#include "desk/common/OpenChildForm.h"
#include "desk/shell/ChildWindows.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormAiuto.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using desk::common::findChildForm;

namespace {

class ChildWindowsTest : public tests::MainWindowFixture {};

// Regression: "Aiuto in Linea" opened at about 200 × 60 pixels.
TEST_F(ChildWindowsTest, TheHelpWindowOpensAtAUsableSizeAndComesBackAtTheOneItWasGiven)
{
    window->resize(1024, 740);
    settle();
    window->menu().helpOnline->trigger();
    settle();
    auto *help = findChildForm<desk::shell::TFormAiuto>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(800, 560));
    EXPECT_TRUE(window->childWindows().fits(help->parentWidget()->size()));

    help->parentWidget()->resize(700, 450);
    help->close();
    settle();
    window->menu().helpOnline->trigger();
    settle();
    help = findChildForm<desk::shell::TFormAiuto>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget()->size(), QSize(700, 450));
}

} // namespace
