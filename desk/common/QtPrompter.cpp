/*
 * Shows the program's message boxes and its password prompt as Qt dialogs parented on the active
 * window. messageBox maps the portable icon and button-set enums onto a QMessageBox and gives each
 * standard button an Italian caption. It remembers which button stands for which Reply and maps
 * the click back to that Reply. showMessageBox hands over to the free function of the same name,
 * and askPassword runs a TFormPassword. installQtPrompter keeps one static instance for the life
 * of the process and installs it through setPrompter.
 */
#include "desk/common/QtPrompter.h"

#include "desk/common/TFormMessage.h"
#include "desk/common/TFormPassword.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <utility>
#include <vector>

namespace desk::common {

namespace {

// When no window of this application is active, the main window parents the box instead.
QWidget *dialogParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order matters: the last pair becomes the escape button and the reply for a box closed
// without a click.
std::vector<std::pair<Reply, QMessageBox::StandardButton>> buttonSet(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {{Reply::Ok, QMessageBox::Ok}};
    case MessageButtons::OkCancel:
        return {{Reply::Ok, QMessageBox::Ok}, {Reply::Cancel, QMessageBox::Cancel}};
    case MessageButtons::YesNo:
        return {{Reply::Yes, QMessageBox::Yes}, {Reply::No, QMessageBox::No}};
    case MessageButtons::YesNoCancel:
        return {{Reply::Yes, QMessageBox::Yes},
                {Reply::No, QMessageBox::No},
                {Reply::Cancel, QMessageBox::Cancel}};
    }
    // Reached only for a value outside the enum.
    return {{Reply::Ok, QMessageBox::Ok}};
}

QString caption(Reply reply)
{
    switch (reply) {
    case Reply::Ok:
        return QStringLiteral("OK");
    case Reply::Cancel:
        return QStringLiteral("Annulla");
    case Reply::Yes:
        return QStringLiteral("Sì");
    case Reply::No:
        return QStringLiteral("No");
    }
    return {};
}

} // namespace

Reply QtPrompter::messageBox(const QString &title, const QString &text, MessageIcon icon,
                             MessageButtons buttons, Reply defaultReply)
{
    QMessageBox box(dialogParent());
    applyWindowLook(&box);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title);
    // Plain text: characters such as < in the message are shown as typed and are not read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    box.setIcon(boxIcon(icon));
    // The box sizes itself by its text; a blank row as wide as the title bar needs keeps the
    // caption whole under the window manager.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The spacer spans every column of a new bottom row; height 0 and a Fixed vertical policy
        // keep it from adding height.
        grid->addItem(
            new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }

    const auto set = buttonSet(buttons);
    std::vector<std::pair<QAbstractButton *, Reply>> made;
    for (const auto &[reply, standard] : set) {
        // Standard buttons keep Qt's roles and platform order; only their caption is replaced.
        QPushButton *button = box.addButton(standard);
        button->setText(caption(reply));
        made.emplace_back(button, reply);
        if (reply == defaultReply)
            box.setDefaultButton(button);
    }
    // Escape and the close box answer the last button of the set: Cancel, No or OK.
    QAbstractButton *escape = made.back().first;
    box.setEscapeButton(escape);

    if (icon != MessageIcon::None)
        QApplication::beep();
    box.exec();

    // When nothing was clicked, clickedButton() matches no button, so the last reply is returned,
    // as for Escape.
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &[button, reply] : made) {
        if (button == clicked)
            return reply;
    }
    return made.back().second;
}

int QtPrompter::showMessageBox(const QString &caption, const QString &message,
                               const QString &buttons, int icon)
{
    return desk::common::showMessageBox(caption, message, buttons, icon);
}

bool QtPrompter::askPassword(const QString &caption, const QString &expectedPassword)
{
    TFormPassword form(dialogParent());
    form.setWindowTitle(caption);
    form.setExpectedPassword(expectedPassword);
    // Any result other than Accepted counts as refused.
    return form.exec() == QDialog::Accepted;
}

void installQtPrompter()
{
    // The instance is built on the first call, after QApplication exists, and lasts until exit, so
    // the pointer given to setPrompter stays valid. Later calls install the same object again.
    static QtPrompter qtPrompter;
    setPrompter(&qtPrompter);
}

} // namespace desk::common
