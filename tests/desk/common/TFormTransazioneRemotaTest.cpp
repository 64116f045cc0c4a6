#include "desk/common/TFormTransazioneRemota.h"

#include "desk/common/WaitingGradient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

using desk::common::FormTransazioneRemota;
using desk::common::TFormTransazioneRemota;

namespace {

TEST(TFormTransazioneRemotaTest, GlobalIsTheInstanceUntilDestroyed)
{
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
    auto *form = new TFormTransazioneRemota;
    EXPECT_EQ(FormTransazioneRemota(), form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Collegamento Remoto in corso"));
    EXPECT_EQ(form->size(), QSize(410, 56));
    EXPECT_EQ(form->gradient()->width(), 337);
    EXPECT_EQ(form->gradient()->gradientWidth(), 50);
    delete form;
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

TEST(TFormTransazioneRemotaTest, ClosingFreesItAndEmptiesGlobal)
{
    QPointer<TFormTransazioneRemota> form = new TFormTransazioneRemota;
    form->show();
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(form->gradient()->isMoving());
    EXPECT_TRUE(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

// Freed with the window that owns it, the global must not dangle.
TEST(TFormTransazioneRemotaTest, FreedWithOwner)
{
    auto *owner = new QWidget;
    new TFormTransazioneRemota(owner);
    ASSERT_NE(FormTransazioneRemota(), nullptr);
    delete owner;
    EXPECT_EQ(FormTransazioneRemota(), nullptr);
}

TEST(TFormTransazioneRemotaTest, GradientMovesOnlyWhileShown)
{
    TFormTransazioneRemota form;
    EXPECT_FALSE(form.gradient()->isMoving());
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    EXPECT_TRUE(form.gradient()->isMoving());
    form.hide();
    EXPECT_FALSE(form.gradient()->isMoving());
}

} // namespace
