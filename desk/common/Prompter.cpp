#include "desk/common/Prompter.h"

#include "desk/common/QtPrompter.h"

namespace desk::common {

namespace {

Prompter *&installedPrompter()
{
    static Prompter *installed = nullptr;
    return installed;
}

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
    return messageBox(title, text, icon, MessageButtons::YesNo, defaultReply) == Reply::Yes;
}

Reply Prompter::askYesNoCancel(const QString &title, const QString &text, Reply defaultReply,
                               MessageIcon icon)
{
    return messageBox(title, text, icon, MessageButtons::YesNoCancel, defaultReply);
}

bool Prompter::askOkCancel(const QString &title, const QString &text, MessageIcon icon)
{
    return messageBox(title, text, icon, MessageButtons::OkCancel, Reply::Ok) == Reply::Ok;
}

Prompter &prompter()
{
    if (Prompter *installed = installedPrompter())
        return *installed;
    static QtPrompter qtPrompter;
    return qtPrompter;
}

Prompter *setPrompter(Prompter *prompter)
{
    Prompter *previous = installedPrompter();
    installedPrompter() = prompter;
    return previous;
}

} // namespace desk::common
