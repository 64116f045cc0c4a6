#pragma once

#include <QApplication>

namespace desk::shell {

// The application object of the main program. It names the program, installs Qt's own
// Italian texts (file dialogs, context menus, standard buttons) and makes the Qt dialogs the
// program's prompter (installQtPrompter). It is also the last
// stop of the exception boundary: an exception that an event handler let through is shown in
// the error box here instead of crossing the event loop, and the program goes on.
class ZelkApplication : public QApplication {
    Q_OBJECT

public:
    ZelkApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace desk::shell
