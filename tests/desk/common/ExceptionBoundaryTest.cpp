/*
 * Checks the wrapper that stops exceptions escaping a Qt slot. guarded wraps a callable so that a
 * throw becomes an error box on the process prompter, titled with the program title, and later
 * actions still run. exceptionText turns an exception pointer into the text for that box.
 * runGuarded reports whether the callable returned normally. Each test installs a ScriptedPrompter
 * first, so boxes are recorded instead of shown.
 */
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/ProgramFiles.h"
#include "platform/db/DbError.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAction>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tests::operator<<;

using desk::common::guarded;
using desk::common::MessageIcon;

TEST(ExceptionBoundary, AFailingActionShowsItsTextAndTheProgramGoesOn)
{
    tests::ScriptedPrompter prompter;
    QAction failing;
    QAction working;
    bool ran = false;
    // The exception is thrown from inside the triggered slot, and guarded must catch it there so
    // that the second action still runs.
    QObject::connect(&failing, &QAction::triggered, guarded([] {
        throw platform::db::DbError(QStringLiteral("lock conflict on no wait transaction"));
    }));
    QObject::connect(&working, &QAction::triggered, guarded([&] { ran = true; }));

    failing.trigger();
    working.trigger();

    // Exactly one box is expected, because the working action must add none.
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.last().title, QString::fromUtf8(desk::common::kApplicationTitle));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(prompter.last().text, QStringLiteral("lock conflict on no wait transaction"));
    EXPECT_TRUE(ran);
}

TEST(ExceptionBoundary, NamesErrorsWithoutAText)
{
    // An int carries no what(), so the fixed Italian sentence is used in its place.
    EXPECT_EQ(desk::common::exceptionText(std::make_exception_ptr(42)),
              QStringLiteral("Si è verificato un errore imprevisto."));
    // An empty what() also counts as no text and gets the same sentence.
    EXPECT_EQ(desk::common::exceptionText(std::make_exception_ptr(std::runtime_error(""))),
              QStringLiteral("Si è verificato un errore imprevisto."));
    EXPECT_EQ(desk::common::exceptionText(
                  std::make_exception_ptr(std::runtime_error("Città non trovata"))),
              QStringLiteral("Città non trovata"));
}

TEST(ExceptionBoundary, RunGuardedTellsWhetherTheActionEndedNormally)
{
    tests::ScriptedPrompter prompter;
    EXPECT_TRUE(desk::common::runGuarded([] {}));
    // Only the throwing call adds a box, so the count is one.
    EXPECT_FALSE(desk::common::runGuarded([] { throw std::logic_error("x"); }));
    EXPECT_EQ(prompter.prompts().size(), 1U);
}

} // namespace
