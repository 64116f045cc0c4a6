// main() of its own: the exception boundary of the application object needs that object to be
// the program's QApplication.
#include "desk/shell/ZelkApplication.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ThrowingWidget : public QWidget {
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Errore nel gestore");
        return QWidget::event(event);
    }
};

TEST(ZelkApplication, AnErrorLeftByAnEventHandlerEndsInTheErrorBox)
{
    tests::ScriptedPrompter prompter;
    ThrowingWidget widget;
    QEvent posted(QEvent::User);
    QCoreApplication::sendEvent(&widget, &posted);
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    ASSERT_EQ(prompter.prompts().size(), 2U);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Errore nel gestore"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    desk::shell::ZelkApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
