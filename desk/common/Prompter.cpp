/*
 * Holds the installed Prompter in a function-local static pointer. prompter() hands out that one,
 * or, when none is installed, a built-in fallback that logs each box and gives its default answer.
 * The convenience methods all go through the virtual messageBox with a fixed button set.
 */
#include "desk/common/Prompter.h"

#include <QStringList>
#include <QtGlobal>

namespace desk::common {

namespace {

Prompter *&installedPrompter()
{
    static Prompter *installed = nullptr;
    return installed;
}

// What a program that installed no prompter gets: the box goes to the standard error as a
// warning, and every question takes its safe answer (the default button, the last button of
// a showMessageBox, a refused password), so that nothing waits on a box nobody sees.
class UninstalledPrompter : public Prompter {
public:
    Reply messageBox(const QString &title, const QString &text, MessageIcon, MessageButtons,
                     Reply defaultReply) override
    {
        tell(title, text);
        return defaultReply;
    }
    int showMessageBox(const QString &caption, const QString &message, const QString &buttons,
                       int) override
    {
        tell(caption, message);
        // The three captions of "Sì;No;Annulla" give 3, the last button when buttons count from 1.
        // An empty text still splits into one part and gives 1.
        return int(buttons.split(QLatin1Char(';')).size());
    }
    bool askPassword(const QString &caption, const QString &) override
    {
        tell(caption, QString());
        // False means no password was accepted, so the caller does not go on.
        return false;
    }

private:
    static void tell(const QString &title, const QString &text)
    {
        qWarning("No prompter installed; the box takes its default answer: %s: %s",
                 qUtf8Printable(title), qUtf8Printable(text));
    }
};

} // namespace

void Prompter::information(const QString &title, const QString &text)
{
    messageBox(title, text, MessageIcon::Information, MessageButtons::Ok, Reply::Ok);
}

void Prompter::error(const QString &title, const QString &text)
{
    messageBox(title, text, MessageIcon::Error, MessageButtons::Ok, Reply::Ok);
}

void Prompter::warning(const QString &title, const QString &text)
{
    messageBox(title, text, MessageIcon::Warning, MessageButtons::Ok, Reply::Ok);
}

bool Prompter::askYesNo(const QString &title, const QString &text, Reply defaultReply,
                        MessageIcon icon)
{
    // Only Yes returns true; any other reply, including a default of No, gives false.
    return messageBox(title, text, icon, MessageButtons::YesNo, defaultReply) == Reply::Yes;
}

Reply Prompter::askYesNoCancel(const QString &title, const QString &text, Reply defaultReply,
                               MessageIcon icon)
{
    return messageBox(title, text, icon, MessageButtons::YesNoCancel, defaultReply);
}

bool Prompter::askOkCancel(const QString &title, const QString &text, MessageIcon icon)
{
    // Ok is the fixed default here, so the fallback prompter answers true.
    return messageBox(title, text, icon, MessageButtons::OkCancel, Reply::Ok) == Reply::Ok;
}

Prompter &prompter()
{
    if (Prompter *installed = installedPrompter())
        return *installed;
    static UninstalledPrompter uninstalled;
    return uninstalled;
}

Prompter *setPrompter(Prompter *prompter)
{
    // Returns the previous prompter so that it can be put back later. Passing nullptr brings back
    // the fallback.
    Prompter *previous = installedPrompter();
    installedPrompter() = prompter;
    return previous;
}

} // namespace desk::common
