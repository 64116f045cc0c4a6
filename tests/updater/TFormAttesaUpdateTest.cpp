/*
 * Checks the update wait window. On first show it must have a fixed caption, size, flags, colours
 * and centred bold label. After showWaitTooLong() its text must mention the limit and it must show
 * an Annulla button that sets cancelRequested() when clicked.
 */
#include "updater/TFormAttesaUpdate.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(TFormAttesaUpdate, HasItsCaptionTextAndSizes)
{
    updater::TFormAttesaUpdate form;
    // Shown first, so the sizes and visibility checked below are those of a window on screen.
    form.show();
    EXPECT_EQ(form.objectName(), QStringLiteral("FormAttesaUpdate"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aggiornamento di Zelk Gestione Immobiliare"));
    EXPECT_EQ(form.size(), QSize(422, 109));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(194, 205, 149));
    QLabel *label = form.label();
    EXPECT_EQ(label->objectName(), QStringLiteral("LabelAttesa"));
    EXPECT_EQ(label->text(), QStringLiteral("Zelk sta installando gli aggiornamenti e si "
                                            "riavvierà fra qualche istante..."));
    EXPECT_EQ(label->size(), QSize(343, 41));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

TEST(TFormAttesaUpdate, AfterTheWaitsLimitItSaysSoAndOffersAnnulla)
{
    updater::TFormAttesaUpdate form;
    form.show();
    // Before the limit the button exists but is hidden, and no cancel has been requested.
    EXPECT_FALSE(form.cancelButton()->isVisible());
    EXPECT_FALSE(form.cancelRequested());

    form.showWaitTooLong();

    EXPECT_TRUE(form.label()->text().contains(QStringLiteral("10 minuti")));
    QPushButton *cancel = form.cancelButton();
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->objectName(), QStringLiteral("ButtonAnnulla"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Annulla"));
    // The button must lie inside the window and clear of the label, so the longer text does not
    // cover it.
    EXPECT_TRUE(form.rect().contains(cancel->geometry()));
    EXPECT_FALSE(cancel->geometry().intersects(form.label()->geometry()));
    // A real mouse click through QTest, so the button's click path is exercised rather than a
    // direct call.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(form.cancelRequested());
}
