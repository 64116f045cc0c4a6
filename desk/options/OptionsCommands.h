#pragma once

#include <QString>

class QWidget;

namespace desk::options {

// The main menu's "Strumenti" commands of this part of the program. GUI thread only; errors
// leave as exceptions for the menu's boundary.
class OptionsCommands {
public:
    // "Opzioni": the options window, modal over `owner`, in the mode of the menu item's tag.
    static void openOptions(QWidget *owner, int mode);

    // "Esecuzione comandi SQL": the access code prompt and, when the code is right, the SQL
    // console, modal over `owner`. Afterwards the data module's in-memory tables of requests
    // and listings are closed, so that their rows and matches are computed anew when next
    // opened (the console may have changed anything). A wrong code opens nothing and says
    // nothing.
    static void openSqlConsole(QWidget *owner);

    // The console's access code: the build's setting, kept in the stored-password form.
    static QString sqlConsoleAccessCode();
};

} // namespace desk::options
