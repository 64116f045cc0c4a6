/*
 * A test prompter that logs every prompt and answers from a queue of typed answers. Each prompt is
 * pushed to m_prompts before its answer is looked up, so last() sees it even when answering fails.
 * All three prompt kinds take answers from the front of one shared deque, so the queue order must
 * match the order the code asks. A missing answer, or one of the wrong kind, records a test
 * failure and returns the fallback without consuming anything.
 */
#include "tests/support/ScriptedPrompter.h"

#include "desk/common/ListItems.h"
#include "desk/common/TFormPassword.h"

#include <gtest/gtest.h>

namespace tests {

using desk::common::MessageButtons;
using desk::common::Reply;

namespace {

// Which replies each button set can produce; YesNoCancel accepts every reply except Ok.
bool offers(MessageButtons buttons, Reply reply)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return reply == Reply::Ok;
    case MessageButtons::OkCancel:
        return reply == Reply::Ok || reply == Reply::Cancel;
    case MessageButtons::YesNo:
        return reply == Reply::Yes || reply == Reply::No;
    case MessageButtons::YesNoCancel:
        return reply != Reply::Ok;
    }
    return false;
}

std::string describe(const ScriptedPrompter::Prompt &prompt)
{
    return (prompt.title + QStringLiteral(": ") + prompt.text).toStdString();
}

} // namespace

// setPrompter returns the prompter it replaces, which is kept for the destructor.
ScriptedPrompter::ScriptedPrompter() : m_previous(desk::common::setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    // The earlier prompter is restored before the check, so it is back in place even when the
    // check fails.
    desk::common::setPrompter(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answers were never asked for";
}

void ScriptedPrompter::queueReply(Reply reply)
{
    m_answers.emplace_back(reply);
}

void ScriptedPrompter::queueButton(int number)
{
    m_answers.emplace_back(number);
}

void ScriptedPrompter::queuePassword(const QString &typed)
{
    m_answers.emplace_back(Typed{typed, false});
}

void ScriptedPrompter::queuePasswordCancel()
{
    m_answers.emplace_back(Typed{QString(), true});
}

const ScriptedPrompter::Prompt &ScriptedPrompter::last() const
{
    // A static empty prompt, so a reference can still be returned when nothing was asked.
    static const Prompt none;
    if (m_prompts.empty()) {
        ADD_FAILURE() << "nothing was asked";
        return none;
    }
    return m_prompts.back();
}

Reply ScriptedPrompter::messageBox(const QString &title, const QString &text,
                                   desk::common::MessageIcon icon, MessageButtons buttons,
                                   Reply defaultReply)
{
    Prompt prompt;
    prompt.kind = Kind::Message;
    prompt.title = title;
    prompt.text = text;
    prompt.icon = icon;
    prompt.buttons = buttons;
    prompt.defaultReply = defaultReply;
    m_prompts.push_back(prompt);

    // An Ok-only box is a plain message and consumes no answer.
    if (buttons == MessageButtons::Ok)
        return Reply::Ok;
    if (m_answers.empty() || !std::holds_alternative<Reply>(m_answers.front())) {
        ADD_FAILURE() << "no reply queued for the question " << describe(prompt);
        return defaultReply;
    }
    const Reply reply = std::get<Reply>(m_answers.front());
    m_answers.pop_front();
    // The reply has already been removed, so a reply that is not offered is consumed while the
    // test fails.
    if (!offers(buttons, reply)) {
        ADD_FAILURE() << "the queued reply is not a button of the question " << describe(prompt);
        return defaultReply;
    }
    return reply;
}

int ScriptedPrompter::showMessageBox(const QString &caption, const QString &message,
                                     const QString &buttons, int icon)
{
    Prompt prompt;
    prompt.kind = Kind::MessageBox;
    prompt.title = caption;
    prompt.text = message;
    prompt.buttonCaptions = buttons;
    prompt.boxIcon = icon;
    m_prompts.push_back(prompt);

    // Counts the ";"-separated captions: "Yes;No;Maybe" gives 3, so valid numbers are 1 to 3 and 3
    // is the fallback.
    const int count = desk::common::countListItems(buttons, QStringLiteral(";"));
    if (m_answers.empty() || !std::holds_alternative<int>(m_answers.front())) {
        ADD_FAILURE() << "no button queued for the message box " << describe(prompt);
        return count;
    }
    const int number = std::get<int>(m_answers.front());
    m_answers.pop_front();
    if (number < 1 || number > count) {
        ADD_FAILURE() << "button " << number << " is not on the message box " << describe(prompt);
        return count;
    }
    return number;
}

bool ScriptedPrompter::askPassword(const QString &caption, const QString &expectedPassword)
{
    Prompt prompt;
    prompt.kind = Kind::Password;
    prompt.title = caption;
    prompt.expectedPassword = expectedPassword;
    m_prompts.push_back(prompt);

    if (m_answers.empty() || !std::holds_alternative<Typed>(m_answers.front())) {
        ADD_FAILURE() << "no password queued for the prompt " << caption.toStdString();
        return false;
    }
    const Typed typed = std::get<Typed>(m_answers.front());
    m_answers.pop_front();
    // A cancelled prompt is refused whatever was typed; otherwise the prompt's own matching rule
    // decides.
    return !typed.cancelled && desk::common::TFormPassword::matches(typed.text, expectedPassword);
}

} // namespace tests
