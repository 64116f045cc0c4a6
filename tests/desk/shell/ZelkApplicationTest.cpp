// main() of its own: the exception boundary of the application object needs that object to be
// the program's QApplication.
#include "desk/shell/ZelkApplication.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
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

// Texts without the "&" of their shortcut and without the shortcut after a tab.
QStringList plainTexts(const QStringList &texts)
{
    QStringList plain;
    for (QString text : texts) {
        text = text.section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
        if (!text.isEmpty())
            plain.append(text);
    }
    return plain;
}

// Regression: on a machine in another language the file dialogs, the context menu of the text
// fields and Qt's standard buttons spoke English ("Look in", "Open", "Cut", "Paste").
TEST(ZelkApplication, QtsOwnTextsAreItalianWhateverTheLocale)
{
    QFileDialog dialog(nullptr, QStringLiteral("Scegli Foto"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    QStringList dialogTexts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        dialogTexts.append(label->text());
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        dialogTexts.append(button->text());
    dialogTexts = plainTexts(dialogTexts);
    for (const char *expected : {"Cerca in:", "Nome del file:", "Apri", "Annulla"})
        EXPECT_TRUE(dialogTexts.contains(QString::fromUtf8(expected)))
            << expected << " in " << dialogTexts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(dialogTexts.contains(QStringLiteral("Look in:")));
    dialog.reject();

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList menuTexts;
    for (const QAction *action : menu->actions())
        menuTexts.append(action->text());
    menuTexts = plainTexts(menuTexts);
    for (const char *expected : {"Annulla", "Taglia", "Copia", "Incolla", "Seleziona tutto"})
        EXPECT_TRUE(menuTexts.contains(QString::fromUtf8(expected)))
            << expected << " in " << menuTexts.join(QStringLiteral(" | ")).toStdString();

    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No |
                             QDialogButtonBox::Cancel);
    QStringList buttonTexts;
    for (const QAbstractButton *button : buttons.buttons())
        buttonTexts.append(button->text());
    EXPECT_EQ(plainTexts(buttonTexts).size(), 3);
    for (const char *expected : {"Sì", "No", "Annulla"})
        EXPECT_TRUE(plainTexts(buttonTexts).contains(QString::fromUtf8(expected))) << expected;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A machine set up in English: the program's Qt texts must not follow it.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en_US");
    qputenv("LC_ALL", "en_US.UTF-8");
    desk::shell::ZelkApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
