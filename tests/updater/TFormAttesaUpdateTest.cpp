#include "updater/TFormAttesaUpdate.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(TFormAttesaUpdate, HasItsCaptionTextAndSizes)
{
    updater::TFormAttesaUpdate form;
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
