#include "desk/common/TFormAttesa.h"

#include "desk/common/ProgressScope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <stdexcept>

using desk::common::TFormAttesa;

namespace {

QProgressBar *bar(TFormAttesa &form)
{
    return form.findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
}

TEST(TFormAttesaTest, StepsToMaximumAndRefusesToCloseWhileRunning)
{
    TFormAttesa form;
    EXPECT_EQ(form.size(), QSize(428, 102));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMessaggio"))->text(),
              QStringLiteral("Elaborazione in corso. Attendere, per favore..."));

    form.start(QStringLiteral("Invio EMail"), 3);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Invio EMail"));
    EXPECT_EQ(form.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(bar(form)->maximum(), 3);

    for (int i = 1; i <= 3; ++i) {
        form.step();
        EXPECT_EQ(bar(form)->value(), i);
    }
    // One step too many stays at the maximum.
    form.step();
    EXPECT_EQ(bar(form)->value(), 3);

    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());

    form.finish();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.close());
}

TEST(TFormAttesaTest, StepLetsPendingEventsRun)
{
    TFormAttesa form;
    form.start(QStringLiteral("Calcolo Incroci su Annunci"), 2);
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    form.step();
    EXPECT_TRUE(ran);
    form.finish();
}

// A loop over thousands of rows lets events run once a hundredth of the run, not once a row,
// and the bar shows the rows done at that pass.
TEST(TFormAttesaTest, LongRunLetsPendingEventsRunEachHundredth)
{
    TFormAttesa form;
    form.start(QStringLiteral("Calcolo Incroci su Richieste"), 3000);
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    for (int i = 0; i < 30; ++i)
        form.step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(bar(form)->value(), 30);
    form.finish();
}

// A fast loop over thousands of rows moves the bar at each pass of the event loop, not at
// every row: each move of a visible bar costs it more than a row's work. Its last step is
// shown, whatever the length of the run.
TEST(TFormAttesaTest, LongRunMovesTheBarOnlyAtItsPasses)
{
    for (const int steps : {20000, 20099}) {
        SCOPED_TRACE(steps);
        TFormAttesa form;
        QElapsedTimer took;
        took.start();
        form.start(QStringLiteral("Calcolo Incroci su Annunci"), steps);
        int moves = 0;
        QObject::connect(bar(form), &QProgressBar::valueChanged, [&moves] { ++moves; });
        for (int i = 0; i < steps; ++i)
            form.step();
        EXPECT_EQ(bar(form)->value(), steps);
        // A hundred passes and the last step, and one more whenever 50 ms went by.
        EXPECT_LE(moves, 101 + took.elapsed() / 50);
        form.finish();
    }
}

// A run started again begins its count anew, also after a busy bar (a fill shows one while
// it reads, then counts its rows).
TEST(TFormAttesaTest, ARunStartedAgainCountsFromNothing)
{
    TFormAttesa form;
    form.start(QStringLiteral("Calcolo Incroci su Annunci"), -1);
    for (int i = 0; i < 5; ++i)
        form.step();
    EXPECT_EQ(bar(form)->maximum(), 0);
    form.start(QStringLiteral("Calcolo Incroci su Annunci"), 20000);
    for (int i = 0; i < 150; ++i)
        form.step();
    form.start(QStringLiteral("Calcolo Incroci su Richieste"), 300);
    for (int i = 0; i < 30; ++i)
        form.step();
    EXPECT_EQ(bar(form)->maximum(), 300);
    EXPECT_EQ(bar(form)->value(), 30);
    form.finish();
}

// The window must not stay on screen, modal, after a loop that failed.
TEST(TFormAttesaTest, ScopeFinishesRunOnError)
{
    TFormAttesa form;
    try {
        desk::common::ProgressScope scope(form, QStringLiteral("Invio SMS"), 5);
        scope.step();
        throw std::runtime_error("invio fallito");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(form.isRunning());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
