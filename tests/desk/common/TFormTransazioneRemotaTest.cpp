/*
 * Tests the remote-transaction wait window and the global accessor FormTransazioneRemota(), which
 * returns the live instance or null. The global must be cleared however the window ends: by direct
 * delete, by close with deletion on close, or along with its parent. Other tests check that the
 * WaitingGradient moves only while the window is shown, and that Annulla emits cancelRequested
 * once without closing the window. Each test expects the global to be null at its start, so no
 * test may leave a window alive.
 */
#include "desk/common/TFormTransazioneRemota.h"

#include "desk/common/WaitingGradient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using desk::common::FormTransazioneRemota;
using desk::common::TFormTransazioneRemota;

namespace {

TEST(TFormTransazioneRemotaTest, GlobalIsTheInstanceUntilDestroyed)
{
    // The global is shared by the whole process, so this holds only if earlier tests freed their
    // windows.
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
    auto *form = new TFormTransazioneRemota;
    EXPECT_EQ(FormTransazioneRemota(), form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Collegamento Remoto in corso"));
    EXPECT_EQ(form->width(), 410);
    EXPECT_EQ(form->gradient()->width(), 337);
    EXPECT_EQ(form->gradient()->gradientWidth(), 50);
    delete form;
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

TEST(TFormTransazioneRemotaTest, ClosingFreesItAndEmptiesGlobal)
{
    // QPointer turns null when the object is destroyed, so it can watch the deferred deletion
    // without dangling.
    QPointer<TFormTransazioneRemota> form = new TFormTransazioneRemota;
    form->show();
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(form->gradient()->isMoving());
    // close() frees the form here, so deletion on close is on by default for this window.
    EXPECT_TRUE(form->close());
    // No event loop runs in a test, so the DeferredDelete event posted by the close must be
    // delivered by hand. Without this call, the form would still exist at the next checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

// Freed with the window that owns it, the global must not dangle.
TEST(TFormTransazioneRemotaTest, FreedWithOwner)
{
    auto *owner = new QWidget;
    // The form is owned only by its QObject parent, so deleting owner is what destroys it.
    new TFormTransazioneRemota(owner);
    ASSERT_NE(FormTransazioneRemota(), nullptr);
    delete owner;
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

TEST(TFormTransazioneRemotaTest, GradientMovesOnlyWhileShown)
{
    TFormTransazioneRemota form;
    EXPECT_FALSE(form.gradient()->isMoving());
    // The form lives on the stack. Turning off deletion on close keeps a close from scheduling a
    // delete of an object the stack also destroys.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    EXPECT_TRUE(form.gradient()->isMoving());
    form.hide();
    EXPECT_FALSE(form.gradient()->isMoving());
}

// The wait window had no way out: an exchange that did not end held the program behind it.
TEST(TFormTransazioneRemotaTest, AnnullaMarksTheWindowCancelledAndAsksOnceToBreakTheCallOff)
{
    TFormTransazioneRemota form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    QPushButton *button = form.findChild<QPushButton *>(QStringLiteral("ButtonAnnulla"));
    ASSERT_NE(button, nullptr);
    // cancelButton() must return the same widget that is found by object name.
    EXPECT_EQ(button, form.cancelButton());
    EXPECT_EQ(button->text(), QStringLiteral("Annulla"));
    // Laid out whole: inside the window, under the bar, wide enough for its text.
    EXPECT_TRUE(form.rect().contains(button->geometry()));
    EXPECT_FALSE(button->geometry().intersects(form.gradient()->geometry()));
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_GE(button->height(), button->sizeHint().height());
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);

    // The spy is attached before the click, so the emission is counted.
    QSignalSpy asked(&form, &TFormTransazioneRemota::cancelRequested);
    EXPECT_FALSE(form.isCancelled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(form.isCancelled());
    // The button is disabled after the first click. QTest clicks on a disabled button emit
    // nothing, which is what the second check below relies on.
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1) << "a second click asks nothing more";
    // Cancelling only marks the window and asks for the call to be broken off; it does not close
    // the window.
    EXPECT_TRUE(form.isVisible()) << "the window stays until the exchange is over";
}

} // namespace
