#pragma once

#include <QString>

namespace desk::common {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Reply { Ok, Cancel, Yes, No };

// Every message box and question of the program goes through a Prompter, so that tests can
// answer them (see tests/support/ScriptedPrompter.h). Program code reaches the process-wide one
// through prompter(); layers without windows never call it directly but take a Prompter (or
// return a value that the window turns into a message).
//
// Titles are the calling window's caption. Texts break lines with "\r" as well as "\n".
// Conventions of the program: the error icon for refused input, errors and empty results, the
// information icon for results, the question icon for Yes/No, and the warning icon with No as
// the default for deletions.
//
// GUI thread only. The calls block until the user answers.
class Prompter {
public:
    virtual ~Prompter() = default;

    // The plain message box: one icon, one of the standard button sets, the button that Enter
    // presses. Returns the button pressed. defaultReply must be one of the set's buttons.
    virtual Reply messageBox(const QString &title, const QString &text, MessageIcon icon,
                             MessageButtons buttons, Reply defaultReply) = 0;

    // The message box with button captions of its own, separated by ";" (see TFormMessage):
    // returns the number (from 1) of the button pressed, the last number when the box is closed
    // otherwise. icon takes the Windows message-box codes (0 application, 16 error,
    // 32 question, 48 exclamation, 64 information, 5 logo; 1 to 4 as aliases).
    virtual int showMessageBox(const QString &caption, const QString &message,
                               const QString &buttons, int icon) = 0;

    // The password prompt (TFormPassword) with the given caption: true when the text typed is
    // the expected one, letter case of a to z aside; false on a wrong text or when cancelled.
    // There is no second try and no message.
    virtual bool askPassword(const QString &caption, const QString &expectedPassword) = 0;

    void information(const QString &title, const QString &text);
    void error(const QString &title, const QString &text);
    void warning(const QString &title, const QString &text);

    // True for Yes. Deletions pass Reply::No and MessageIcon::Warning.
    bool askYesNo(const QString &title, const QString &text, Reply defaultReply = Reply::Yes,
                  MessageIcon icon = MessageIcon::Question);
    Reply askYesNoCancel(const QString &title, const QString &text, Reply defaultReply = Reply::Yes,
                         MessageIcon icon = MessageIcon::Question);
    // True for OK.
    bool askOkCancel(const QString &title, const QString &text,
                     MessageIcon icon = MessageIcon::Information);
};

// The process-wide prompter: the one installed by setPrompter(). Each program with windows
// installs the one showing Qt dialogs as it starts (installQtPrompter(), QtPrompter.h); tests
// install a scripted prompter for their duration. setPrompter() does not take ownership and
// returns the one installed before. With none installed (nullptr) a box is written to the
// standard error as a warning and a question takes its safe answer: the default button, the
// last button of showMessageBox, a refused password.
Prompter &prompter();
Prompter *setPrompter(Prompter *prompter);

} // namespace desk::common
