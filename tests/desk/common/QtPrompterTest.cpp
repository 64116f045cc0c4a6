/*
 * Checks QtPrompter's real message boxes. Each test registers an action with onNextModal before
 * the modal call, so the action runs inside the box's own event loop, records what the box shows
 * and presses a key to close it. The cases cover the Italian captions, which reply Enter and
 * Escape give, a box wide enough for its title, and the title of the password prompt.
 */
#include "desk/common/QtPrompter.h"

#include "tests/desk/common/ModalDriver.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using desk::common::MessageButtons;
using desk::common::MessageIcon;
using desk::common::QtPrompter;
using desk::common::Reply;

namespace {

// Captions are sorted so the comparison ignores the order in which the style lays out the buttons.
QStringList captions(QWidget *dialog)
{
    QStringList result;
    // The cast assumes the active modal widget is a QMessageBox, which holds for the messageBox
    // calls it is used with.
    for (const auto *button : static_cast<QMessageBox *>(dialog)->buttons())
        result << button->text();
    result.sort();
    return result;
}

struct BoxCase {
    const char *name;
    MessageButtons buttons;
    Reply defaultReply;
    int key;
    QStringList expectedCaptions;
    Reply expected;
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

class QtPrompterTest : public testing::TestWithParam<BoxCase> {};

TEST_P(QtPrompterTest, ItalianButtonsAndKeys)
{
    const BoxCase c = GetParam();
    QString title;
    QStringList shown;
    // The key is captured by value. title and shown are filled by reference inside the modal loop
    // and read only after messageBox returns.
    tests::onNextModal([&, key = c.key](QWidget *dialog) {
        title = dialog->windowTitle();
        shown = captions(dialog);
        QTest::keyClick(dialog, Qt::Key(key));
    });
    QtPrompter prompter;
    EXPECT_EQ(prompter.messageBox(QStringLiteral("Ricerca Annunci"), QStringLiteral("Testo"),
                                  MessageIcon::Question, c.buttons, c.defaultReply),
              c.expected);
    EXPECT_EQ(title, QStringLiteral("Ricerca Annunci"));
    QStringList expectedCaptions = c.expectedCaptions;
    expectedCaptions.sort();
    EXPECT_EQ(shown, expectedCaptions);
}

const QString Si = QStringLiteral("Sì");

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtPrompterTest,
    testing::Values(BoxCase{"DeletionEnterIsNo",
                            MessageButtons::YesNo,
                            Reply::No,
                            Qt::Key_Return,
                            {Si, QStringLiteral("No")},
                            Reply::No},
                    BoxCase{"EnterIsYes",
                            MessageButtons::YesNo,
                            Reply::Yes,
                            Qt::Key_Return,
                            {Si, QStringLiteral("No")},
                            Reply::Yes},
                    BoxCase{"EscapeCancels",
                            MessageButtons::YesNoCancel,
                            Reply::Yes,
                            Qt::Key_Escape,
                            {Si, QStringLiteral("No"), QStringLiteral("Annulla")},
                            Reply::Cancel},
                    BoxCase{"OkCancelEnter",
                            MessageButtons::OkCancel,
                            Reply::Ok,
                            Qt::Key_Return,
                            {QStringLiteral("OK"), QStringLiteral("Annulla")},
                            Reply::Ok},
                    BoxCase{"OkEscape",
                            MessageButtons::Ok,
                            Reply::Ok,
                            Qt::Key_Escape,
                            {QStringLiteral("OK")},
                            Reply::Ok}),
    [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

// Regression: a box sized by a short text had its caption elided by the window manager
// ("Ges...oni").
TEST(QtPrompterCaptionTest, LongCaptionWidensBoxForTheTitleBar)
{
    const QString caption = QStringLiteral("Gestione Pubblicazioni sui Portali Immobiliari");
    int width = 0;
    int needed = 0;
    tests::onNextModal([&](QWidget *dialog) {
        QFont bold = dialog->font();
        bold.setBold(true);
        // The caption in a bold title face, beside the window icon and three title buttons.
        needed = QFontMetrics(bold).horizontalAdvance(caption) + 3 * 20 + 20;
        width = dialog->width();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QtPrompter prompter;
    prompter.messageBox(caption, QStringLiteral("Fatto"), MessageIcon::Information,
                        MessageButtons::Ok, Reply::Ok);
    // The box must be at least that wide even though its text, "Fatto", is short.
    EXPECT_GE(width, needed);
}

TEST(QtPrompterPasswordTest, PromptCarriesCaption)
{
    QString title;
    tests::onNextModal([&title](QWidget *dialog) {
        title = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QtPrompter prompter;
    // Escape dismisses the password prompt, which reads as a false result.
    EXPECT_FALSE(
        prompter.askPassword(QStringLiteral("Esecuzione comandi SQL"), QStringLiteral("x")));
    EXPECT_EQ(title, QStringLiteral("Esecuzione comandi SQL"));
}

} // namespace
