/*
 * Tests how the main window manages its MDI child forms. Opening a form class that is already open
 * restores the same window rather than making another, and closing frees it. Frame sizes are
 * limited to the client area below the toolbar, and each form's geometry is saved and brought back
 * inside the area. "Chiudi Tutto" asks forms in turn and stops at a refusal. The tests also cover
 * the "Finestre" window list and which window becomes active after a close. The test forms are
 * small ChildForm subclasses: NumberedForm counts canClose questions and can refuse through static
 * flags that SetUp resets, AgendaForm minimises instead of closing, and TallForm is taller than
 * any client area.
 */
#include "desk/shell/ChildWindows.h"
#include "desk/common/ChildForm.h"
#include "desk/common/OpenChildForm.h"
#include "desk/shell/ClientArea.h"
#include "desk/shell/MainMenu.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using desk::common::ChildForm;
using desk::common::findChildForm;
using desk::common::openChildForm;
using desk::shell::ChildWindows;

namespace {

using tests::operator<<;

// Forms of distinct classes (one instance per class); the number is the caption.
template <int N> class NumberedForm : public ChildForm {
public:
    // Each N is a distinct class, so openChildForm treats the instances as different forms. The
    // name passed here is also the group its geometry is saved under, e.g. FormProva1.
    NumberedForm() : ChildForm(QStringLiteral("FormProva%1").arg(N))
    {
        setWindowTitle(QStringLiteral("Prova %1").arg(N));
        resize(300, 200);
    }
    // Counts each question, refused or not, so the tests can tell whether a form was asked once,
    // repeatedly or not at all.
    bool canClose() override
    {
        ++asked;
        return !refuses;
    }
    // Static per instantiation, so the flags outlive any single form and must be reset in SetUp.
    static inline bool refuses = false;
    static inline int asked = 0;
};

// Like the agenda: closing minimises it.
class AgendaForm : public ChildForm {
public:
    AgendaForm() : ChildForm(QStringLiteral("FormAppuntamenti"))
    {
        setWindowTitle(QStringLiteral("Agenda"));
        resize(300, 200);
    }

protected:
    // Ignoring the event keeps the form and its frame alive. Minimising the frame is then the only
    // effect a close has.
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        frame()->showMinimized();
    }
};

// A form whose design is taller than any client area.
class TallForm : public ChildForm {
public:
    TallForm() : ChildForm(QStringLiteral("FormProvaAlta"))
    {
        setWindowTitle(QStringLiteral("Alta"));
        // A height of 3000 exceeds any client area, so opening must cap the frame's height while
        // the width of 500 stays.
        resize(500, 3000);
    }
};

class ChildWindowsTest : public tests::MainWindowFixture {
protected:
    void SetUp() override
    {
        // Reset before the fixture builds the window, so a flag or count left by an earlier test
        // cannot leak into this one.
        NumberedForm<1>::refuses = NumberedForm<2>::refuses = NumberedForm<3>::refuses = false;
        NumberedForm<1>::asked = NumberedForm<2>::asked = NumberedForm<3>::asked = 0;
        MainWindowFixture::SetUp();
    }
    // Counts the forms ChildWindows holds; the area's subWindowList is checked separately where
    // empty frames matter.
    int openFrames() { return int(window->childWindows().forms().size()); }
};

TEST_F(ChildWindowsTest, OpeningAnOpenFormClassRestoresTheSameWindow)
{
    auto *first = openChildForm<NumberedForm<1>>();
    // Minimised first, so the second open must both find the same instance and restore and
    // activate its frame.
    first->frame()->showMinimized();
    auto *second = openChildForm<NumberedForm<1>>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(openFrames(), 1);
    EXPECT_FALSE(second->frame()->isMinimized());
    EXPECT_EQ(window->clientArea().activeSubWindow(), second->frame());
}

TEST_F(ChildWindowsTest, ClosingFreesTheFormItsFrameAndItsInstance)
{
    auto *form = openChildForm<NumberedForm<1>>();
    // Escape closes the form, and settle lets the event loop free it before the checks.
    QTest::keyClick(form, Qt::Key_Escape);
    settle();
    EXPECT_EQ(findChildForm<NumberedForm<1>>(), nullptr);
    EXPECT_TRUE(window->clientArea().subWindowList().isEmpty()) << "no empty frame stays";
    EXPECT_NE(openChildForm<NumberedForm<1>>(), nullptr) << "a new one opens afterwards";
}

TEST_F(ChildWindowsTest, ReopeningRightAfterAClosePutsANewFormInPlace)
{
    auto *form = openChildForm<NumberedForm<1>>();
    form->close(); // freed later, by the event loop
    // The old form is not yet deleted here. findChildForm must still end up giving the new form,
    // visible and in a single frame.
    auto *again = openChildForm<NumberedForm<1>>();
    settle();
    EXPECT_EQ(findChildForm<NumberedForm<1>>(), again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(openFrames(), 1);
}

struct FitCase {
    const char *name;
    QSize newSize;
    bool fits;
};

class ChildFormFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(ChildFormFits, LimitsToTheClientAreaBelowTheToolbarLess25)
{
    // Client 1000 × 700 and toolbar 102: at most 1000 wide and 573 high.
    EXPECT_EQ(ChildWindows::fits(QSize(1000, 700), 102, GetParam().newSize), GetParam().fits);
}

// The cases sit on each edge: 1000 × 573 passes, and one more pixel in either dimension fails.
INSTANTIATE_TEST_SUITE_P(Cases, ChildFormFits,
                         ::testing::Values(FitCase{"AtTheLimit", QSize(1000, 573), true},
                                           FitCase{"OneTooWide", QSize(1001, 100), false},
                                           FitCase{"OneTooHigh", QSize(100, 574), false},
                                           FitCase{"Small", QSize(10, 10), true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChildWindowsTest, ATooLargeSizeIsRefusedAndTheFrameComesBackIntoView)
{
    auto *form = openChildForm<NumberedForm<1>>();
    QWidget *frame = form->frame();
    const QSize client = window->clientSize();
    // The same limit fits uses: client height less the 102 toolbar less 25.
    const int highest = client.height() - 102 - 25;
    const QSize before = frame->size();

    // A resize one pixel over the limit is refused outright: the frame keeps its previous size
    // rather than being clamped.
    frame->resize(before.width(), highest + 1);
    EXPECT_EQ(frame->size(), before);
    frame->resize(before.width(), highest);
    EXPECT_EQ(frame->size(), QSize(before.width(), highest));

    // Moved off the top-left, then given a too-wide resize: the size stays and the frame returns
    // to the origin. The move is awaited for up to 5 seconds.
    frame->move(-30, -40);
    frame->resize(client.width() + 1, 100);
    EXPECT_EQ(frame->size(), QSize(before.width(), highest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->pos() == QPoint(0, 0); }, 5000));
}

// Regression: every child window opened at its form's size hint (a help window of about
// 200 × 60) instead of the size the form gives itself.
TEST_F(ChildWindowsTest, AFormOpensAtItsDesignSizeWithinTheClientArea)
{
    auto *form = openChildForm<NumberedForm<1>>(); // 300 × 200
    settle();
    // The form keeps the size its constructor gave, not its size hint.
    EXPECT_EQ(form->size(), QSize(300, 200));

    // Taller than the client area allows: as tall as it may be.
    auto *tall = openChildForm<TallForm>();
    settle();
    const QSize client = window->clientSize();
    // The frame, the form's parent, is capped at the limit height, while the form keeps its 500
    // width.
    EXPECT_EQ(tall->parentWidget()->height(),
              client.height() - desk::shell::TFormMain::kToolbarHeight - 25);
    EXPECT_EQ(tall->width(), 500);
}

// Regression: a maximised child kept its size when the main window grew: the size limit took
// the frame's resize for a user's drag, since the frame reads "normal" while it follows.
TEST_F(ChildWindowsTest, AMaximisedChildFillsTheClientAreaAsItChanges)
{
    auto *form = openChildForm<NumberedForm<1>>();
    settle();
    auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Maximised, the frame must match the viewport as the main window grows, shrinks and returns
    // to the first size. The size limit must not hold these resizes back.
    frame->showMaximized();
    settle();
    QWidget *area = window->clientArea().viewport();
    for (const QSize &mainSize :
         {QSize(1024, 740), QSize(1280, 960), QSize(900, 620), QSize(1024, 740)}) {
        window->resize(mainSize);
        settle();
        EXPECT_EQ(frame->geometry(), area->rect()) << mainSize.width() << "x" << mainSize.height();
        EXPECT_TRUE(frame->isMaximized());
    }
    // Restored, the frame is held to the limit again.
    frame->showNormal();
    settle();
    // Restoring brings back the 300 × 200 design size rather than the last maximised geometry.
    EXPECT_EQ(form->size(), QSize(300, 200));
}

TEST_F(ChildWindowsTest, ChiudiTuttoStopsAtTheFirstWindowThatRefuses)
{
    openChildForm<NumberedForm<1>>();
    openChildForm<NumberedForm<2>>();
    openChildForm<NumberedForm<3>>();
    // Form 1 closes, form 2 refuses and its caption comes back in refused, and form 3 is never
    // asked: closing stops at the first refusal.
    NumberedForm<2>::refuses = true;

    QString refused;
    EXPECT_FALSE(window->childWindows().closeAll(&refused));
    EXPECT_EQ(refused, QStringLiteral("Prova 2"));
    EXPECT_EQ(findChildForm<NumberedForm<1>>(), nullptr);
    EXPECT_NE(findChildForm<NumberedForm<2>>(), nullptr);
    EXPECT_NE(findChildForm<NumberedForm<3>>(), nullptr);
    EXPECT_EQ(NumberedForm<2>::asked, 1) << "asked once, not again and again";
    EXPECT_EQ(NumberedForm<3>::asked, 0);

    NumberedForm<2>::refuses = false;
    // With the refusal lifted, closeAllChildForms closes both remaining forms and reports success.
    EXPECT_TRUE(window->closeAllChildForms());
    EXPECT_EQ(openFrames(), 0);
}

TEST_F(ChildWindowsTest, ChiudiTuttoFromTheMenuSaysWhichWindowStayedOpen)
{
    openChildForm<NumberedForm<2>>();
    NumberedForm<2>::refuses = true;
    // Triggered from the menu, the refusal is reported in a single prompt that names the form's
    // caption and carries the main window's title.
    window->menu().chiudiTutto->trigger();
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("Prova 2")));
    EXPECT_EQ(prompter.last().title, window->windowTitle());
}

TEST_F(ChildWindowsTest, ChiudiTuttoLeavesTheAgendaMinimised)
{
    auto *agenda = openChildForm<AgendaForm>();
    openChildForm<NumberedForm<1>>();
    // The agenda's minimising close counts as closed: the call returns true, the agenda stays
    // open, and the other form is gone.
    EXPECT_TRUE(window->closeAllChildForms());
    EXPECT_EQ(findChildForm<AgendaForm>(), agenda);
    EXPECT_TRUE(agenda->frame()->isMinimized());
    EXPECT_EQ(findChildForm<NumberedForm<1>>(), nullptr);

    // With only the minimised agenda left, nothing happens.
    EXPECT_TRUE(window->closeAllChildForms());
    EXPECT_EQ(findChildForm<AgendaForm>(), agenda);
    EXPECT_TRUE(agenda->frame()->isMinimized());
}

TEST_F(ChildWindowsTest, TheWindowListNamesTheOpenWindowsAndBringsOneForward)
{
    auto *first = openChildForm<NumberedForm<1>>();
    openChildForm<NumberedForm<2>>();
    QMenu *menu = window->menu().finestre;
    // aboutToShow is emitted as opening the menu would, so the window list is filled without
    // showing the menu.
    emit menu->aboutToShow();

    QStringList titles;
    QAction *firstItem = nullptr;
    bool pastSeparator = false;
    // Only actions after windowListSeparator are collected; those before it are the menu's fixed
    // items.
    for (QAction *action : menu->actions()) {
        if (action == window->menu().windowListSeparator) {
            pastSeparator = true;
            continue;
        }
        if (!pastSeparator)
            continue;
        titles << action->text();
        if (!firstItem)
            firstItem = action;
    }
    // Items are numbered with & accelerators in opening order, followed by each caption.
    EXPECT_EQ(titles, QStringList({QStringLiteral("&1 Prova 1"), QStringLiteral("&2 Prova 2")}));
    ASSERT_NE(firstItem, nullptr);
    firstItem->trigger();
    EXPECT_EQ(window->clientArea().activeSubWindow(), first->frame());
}

TEST_F(ChildWindowsTest, AFormComesBackWhereItWasClosed)
{
    auto *form = openChildForm<NumberedForm<1>>();
    form->frame()->setGeometry(40, 30, 420, 260);
    form->close();
    settle();
    // The frame at 40,30 sized 420 × 260 is stored as its edges: 40 + 420 = 460 and 30 + 260 =
    // 290.
    QSettings settings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
    EXPECT_EQ(settings.value(QStringLiteral("FormProva1/NormPos")).toString(),
              QStringLiteral("40,30,460,290"));

    auto *again = openChildForm<NumberedForm<1>>();
    // Reopening reads that entry back into the same rectangle.
    EXPECT_EQ(again->frame()->geometry(), QRect(40, 30, 420, 260));
}

} // namespace

namespace {

// Regression: a frame placed where it had been in a larger main window, or where the area's
// placement found room, could open partly outside the client area.
TEST_F(ChildWindowsTest, AFormOpensInsideTheClientAreaWhereverItWasLeft)
{
    auto *form = openChildForm<NumberedForm<2>>();
    // Left at 700,500, the stored frame reaches 1120,760, past the 1024 × 740 window it reopens
    // in. It must come back inside the viewport with its 420 × 260 size kept.
    form->frame()->setGeometry(700, 500, 420, 260);
    form->close();
    settle();
    window->resize(1024, 740);
    settle();

    auto *again = openChildForm<NumberedForm<2>>();
    settle();
    const QRect area = window->clientArea().viewport()->rect();
    EXPECT_TRUE(area.contains(again->frame()->geometry()));
    EXPECT_EQ(again->frame()->size(), QSize(420, 260));
}

} // namespace

namespace {

// Object name of the form in the active frame, or an empty string when there is no active frame or
// it holds no widget.
QString activeForm(desk::shell::TFormMain &window)
{
    QMdiSubWindow *active = window.clientArea().activeSubWindow();
    return active && active->widget() ? active->widget()->objectName() : QString();
}

// Regression: closing a child window brought the oldest one forward (the listing search over
// the request editor whose town picker was closed, the agenda over the magazine list whose
// editor was closed): the window that was active before comes back.
TEST_F(ChildWindowsTest, ClosingAWindowBringsBackTheOneActiveBeforeIt)
{
    struct Case {
        const char *name;
        std::function<void(desk::shell::TFormMain &)> openOlder;
        std::function<void(desk::shell::TFormMain &)> openOpener;
        std::function<void(desk::shell::TFormMain &)> openFromIt;
        const char *opener;
        const char *opened;
    };
    // Returns a step that clicks the named push button on the active form. The ASSERT inside ends
    // only that step.
    const auto click = [](const char *button) {
        return [button](desk::shell::TFormMain &main) {
            QWidget *form = main.clientArea().activeSubWindow()->widget();
            auto *b = form->findChild<QPushButton *>(QString::fromLatin1(button));
            ASSERT_NE(b, nullptr) << button;
            b->click();
        };
    };
    // Each case opens an older window, then the opener, then a form from the opener. Closing that
    // last form must activate the opener, not the older window.
    const Case cases[] = {
        {"town picker", [](auto &m) { m.menu().ricercaAnnunci->trigger(); },
         [](auto &m) { m.menu().inserimentoRichieste->trigger(); }, click("ButtonAggiungiComune"),
         "FormInsVarRichieste", "FormInserimentoComune"},
        {"magazine editor", [](auto &m) { m.menu().consultazioneAgenda->trigger(); },
         [](auto &m) { m.menu().gestioneRiviste->trigger(); }, click("ButtonInserisci"),
         "FormGestioneRiviste", "FormInsVarRiviste"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.openOlder(*window);
        settle();
        c.openOpener(*window);
        settle();
        ASSERT_EQ(activeForm(*window), QString::fromLatin1(c.opener));
        c.openFromIt(*window);
        settle();
        ASSERT_EQ(activeForm(*window), QString::fromLatin1(c.opened));
        window->clientArea().activeSubWindow()->close();
        settle();
        EXPECT_EQ(activeForm(*window), QString::fromLatin1(c.opener));
        // StackingOrder lists frames back to front, so last() is the frame on top.
        EXPECT_EQ(window->clientArea()
                      .subWindowList(QMdiArea::StackingOrder)
                      .last()
                      ->widget()
                      ->objectName(),
                  QString::fromLatin1(c.opener))
            << "in front";
        // Everything is closed between cases so the first case's windows do not take part in the
        // second's activation order.
        EXPECT_TRUE(window->closeAllChildForms());
        settle();
    }
}

} // namespace
