#pragma once

#include "desk/common/Prompter.h"

namespace desk::common {

// The prompter of the running program: application-modal Qt dialogs over the active window,
// with Italian button captions ("OK", "Annulla", "Sì", "No") and the program's window look.
// Escape answers Cancel where the box has it, else No, else OK; closing the box does the same.
class QtPrompter : public Prompter {
public:
    Reply messageBox(const QString &title, const QString &text, MessageIcon icon,
                     MessageButtons buttons, Reply defaultReply) override;
    int showMessageBox(const QString &caption, const QString &message, const QString &buttons,
                       int icon) override;
    bool askPassword(const QString &caption, const QString &expectedPassword) override;
};

// Makes a QtPrompter the process-wide prompter (setPrompter) for the rest of the program. The
// programs with windows call it once as they start, after their QApplication is made.
void installQtPrompter();

} // namespace desk::common
