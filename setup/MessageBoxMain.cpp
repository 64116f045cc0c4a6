// AllestorMessage <caption> <text>: shows one error box with the program's look and waits
// until it is closed. Allestor starts it only when a display is present, so that Allestor
// itself links no window library.
#include "desk/common/Prompter.h"
#include "desk/common/QtPrompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    desk::common::installQtPrompter();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    desk::common::prompter().error(arguments.at(1), arguments.at(2));
    return 0;
}
