/*
 * Checks the message box TFormMessage builds from a caption, a message, a ';'-separated list of
 * button captions and an icon code. It also checks the button number showMessageBox returns.
 * Buttons are found by the object names ButtonMsg1, ButtonMsg2 and so on, numbered from 1 in list
 * order. The answer tests register an action with tests::onNextModal before the box is shown, so
 * that action acts on the modal box while showMessageBox waits. The size tests cover button
 * widths, gaps and centring, widening for a long message or caption, and the cap at the screen
 * height.
 */
#include "desk/common/TFormMessage.h"

#include "tests/desk/common/ModalDriver.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using desk::common::TFormMessage;

namespace {

// Five captions, so the last button's number is 5.
const QString OverwriteButtons = QStringLiteral("Sì;No;Sì per tutti;No per tutti;Annulla");

// Gives nullptr when no button has that number.
QPushButton *button(TFormMessage &form, int number)
{
    return form.findChild<QPushButton *>(QStringLiteral("ButtonMsg%1").arg(number));
}

TEST(TFormMessageTest, OverwriteQuestionHasFiveButtonsFirstDefault)
{
    TFormMessage form(QStringLiteral("Importazione"), QStringLiteral("Sovrascrivere?"),
                      OverwriteButtons, TFormMessage::IconExclamation);
    EXPECT_EQ(form.objectName(), QStringLiteral("FormMsgBox"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Importazione"));
    EXPECT_EQ(form.findChildren<QPushButton *>().size(), 5);
    const QStringList captions = OverwriteButtons.split(QLatin1Char(';'));
    for (int i = 1; i <= 5; ++i) {
        ASSERT_NE(button(form, i), nullptr);
        EXPECT_EQ(button(form, i)->text(), captions[i - 1]);
        // Only the first button is default, which is why Enter answers 1.
        EXPECT_EQ(button(form, i)->isDefault(), i == 1);
    }
    EXPECT_NE(form.findChild<QLabel *>(QStringLiteral("ImageMsg")), nullptr);
    // Five buttons do not fit the default width beside the margin: 5 × 80 + 80.
    EXPECT_EQ(form.width(), 480);
    EXPECT_EQ(form.height(), 140);
    // Before any answer, resultNumber already holds 5, the last button's number.
    EXPECT_EQ(form.resultNumber(), 5);
}

struct Answer {
    const char *name;
    std::function<void(QWidget *)> act;
    int expected;
};

// Lets gtest print a case by its name, since the std::function member cannot be printed.
void PrintTo(const Answer &answer, std::ostream *os)
{
    *os << answer.name;
}

class TFormMessageAnswerTest : public testing::TestWithParam<Answer> {};

TEST_P(TFormMessageAnswerTest, ReturnsNumberOfButton)
{
    tests::onNextModal(GetParam().act);
    // '\r' separates the lines of the message.
    const QString message = QStringLiteral("L'annuncio esiste già.\rSovrascrivere?");
    EXPECT_EQ(desk::common::showMessageBox(QStringLiteral("Importazione"), message,
                                           OverwriteButtons, TFormMessage::IconExclamation),
              GetParam().expected);
}

// Escape and closing the window both give the last button's number, Enter gives the default first
// button, and a click gives the clicked button's number.
INSTANTIATE_TEST_SUITE_P(
    Ways, TFormMessageAnswerTest,
    testing::Values(Answer{"Escape", [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); }, 5},
                    Answer{"Enter", [](QWidget *d) { QTest::keyClick(d, Qt::Key_Return); }, 1},
                    Answer{"Close", [](QWidget *d) { d->close(); }, 5},
                    Answer{"ClickThird",
                           [](QWidget *d) {
                               QTest::mouseClick(
                                   d->findChild<QPushButton *>(QStringLiteral("ButtonMsg3")),
                                   Qt::LeftButton);
                           },
                           3}),
    [](const testing::TestParamInfo<Answer> &info) { return std::string(info.param.name); });

TEST(TFormMessageTest, ButtonWidthIsSeventyOrTextWidthPlusTenPercent)
{
    const QString shortText = QStringLiteral("OK");
    const QString longText = QStringLiteral("Sovrascrivi tutti gli annunci già presenti");
    TFormMessage form(QStringLiteral("Prova"), QStringLiteral("Testo"),
                      shortText + QLatin1Char(';') + longText, 64);
    const QFontMetrics metrics(form.font());
    const int shortWidth = metrics.horizontalAdvance(shortText);
    const int longWidth = metrics.horizontalAdvance(longText);
    // The font must put one caption under 70 pixels and one over it, or the test would not tell
    // the two width rules apart.
    ASSERT_LE(shortWidth, 70);
    ASSERT_GT(longWidth, 70);

    EXPECT_EQ(button(form, 1)->width(), 70);
    // The text width plus a tenth by integer division, so a 300-pixel caption gives a 330-pixel
    // button.
    EXPECT_EQ(button(form, 2)->width(), longWidth + longWidth * 10 / 100);
    // Ten pixels between the buttons, the row centred on its slotSum.
    EXPECT_EQ(button(form, 2)->x(), button(form, 1)->x() + 70 + 10);
    // Each slot is a button's width plus a 10-pixel gap, the last one included: (70 + 10) +
    // (longWidth + longWidth / 10 + 10).
    const int slotSum = 80 + longWidth + longWidth * 10 / 100 + 10;
    EXPECT_EQ(button(form, 1)->x(), (form.width() - slotSum) / 2);
    // The button row sits 72 pixels above the bottom edge of the box.
    EXPECT_EQ(button(form, 1)->y(), form.height() - 72);
}

TEST(TFormMessageTest, MessageTallerThanScreenGivesBoxAsTallAsScreen)
{
    QStringList lines;
    // 400 lines joined with '\r' make the message taller than the screen. The box is held to the
    // primary screen's available height, and the label gets that height less 78.
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Riga %1").arg(i);
    TFormMessage form(QStringLiteral("Prova"), lines.join(QLatin1Char('\r')), QStringLiteral("OK"),
                      16);
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_EQ(form.height(), screenHeight);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMsg"))->height(), screenHeight - 78);
}

TEST(TFormMessageTest, LongMessageWidensBox)
{
    const QString message(300, QLatin1Char('x'));
    TFormMessage form(QStringLiteral("Prova"), message, QStringLiteral("OK"), 0);
    // The label is as wide as the message on one line and starts at x 70, so the box is label
    // width plus 80, which leaves 10 pixels on the right.
    const int labelWidth = QFontMetrics(form.font()).horizontalAdvance(message);
    ASSERT_GT(labelWidth + 70, 320);
    EXPECT_EQ(form.width(), labelWidth + 80);
    const auto *label = form.findChild<QLabel *>(QStringLiteral("LabelMsg"));
    EXPECT_EQ(label->pos(), QPoint(70, 10));
}

// Regression: a box sized by a short message had its caption elided by the window manager
// ("Ges...oni").
TEST(TFormMessageTest, LongCaptionWidensBoxForTheTitleBar)
{
    const QString caption = QStringLiteral("Gestione Pubblicazioni sui Portali Immobiliari");
    // The message "Fatto" alone would give a narrow box, so the width here comes from the caption.
    TFormMessage form(caption, QStringLiteral("Fatto"), QStringLiteral("OK"), 0);
    QFont bold = form.font();
    bold.setBold(true);
    // The caption in a bold title face, beside the window icon and three title buttons.
    EXPECT_GE(form.width(), QFontMetrics(bold).horizontalAdvance(caption) + 3 * 20 + 20)
        << form.width();
}

TEST(TFormMessageTest, UnknownIconCodeShowsNoImage)
{
    // Icon code 7 matches no icon, so no ImageMsg label is created at all.
    TFormMessage form(QStringLiteral("Prova"), QStringLiteral("Testo"), QStringLiteral("OK"), 7);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("ImageMsg")), nullptr);
}

} // namespace
