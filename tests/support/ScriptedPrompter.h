#pragma once

#include "desk/common/Prompter.h"

#include <QString>

#include <deque>
#include <variant>
#include <vector>

namespace tests {

// A Prompter for tests: records every message and question, and answers questions from a queue
// filled by the test beforehand. Constructing one installs it as desk::common::prompter(); its
// destruction puts back the one before.
//
// Plain messages (information, error, warning) take no answer. A question with no answer
// queued, or with an answer of the wrong kind, fails the test and gets the safe answer: the
// default button, the last button of a ShowMessageBox, a refused password. Answers left over at
// destruction fail the test too.
class ScriptedPrompter : public desk::common::Prompter {
public:
    enum class Kind { Message, MessageBox, Password };

    struct Prompt {
        Kind kind = Kind::Message;
        QString title; // the caption for MessageBox and Password
        QString text;  // the message; empty for Password
        desk::common::MessageIcon icon = desk::common::MessageIcon::None;
        desk::common::MessageButtons buttons = desk::common::MessageButtons::Ok;
        desk::common::Reply defaultReply = desk::common::Reply::Ok;
        QString buttonCaptions; // MessageBox: the ";"-separated captions
        int boxIcon = 0;        // MessageBox: the icon code
        QString expectedPassword;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    // The answer of the next question with standard buttons.
    void queueReply(desk::common::Reply reply);
    // The button number the next showMessageBox returns.
    void queueButton(int number);
    // The text the user types into the next password prompt, then Enter: the prompt's own
    // rule decides whether it is confirmed.
    void queuePassword(const QString &typed);
    // The next password prompt is cancelled (Escape).
    void queuePasswordCancel();

    const std::vector<Prompt> &prompts() const { return m_prompts; }
    // The most recent prompt; fails the test when there is none.
    const Prompt &last() const;
    std::size_t pendingAnswers() const { return m_answers.size(); }

    desk::common::Reply messageBox(const QString &title, const QString &text,
                                   desk::common::MessageIcon icon,
                                   desk::common::MessageButtons buttons,
                                   desk::common::Reply defaultReply) override;
    int showMessageBox(const QString &caption, const QString &message, const QString &buttons,
                       int icon) override;
    bool askPassword(const QString &caption, const QString &expectedPassword) override;

private:
    struct Typed {
        QString text;
        bool cancelled = false;
    };
    using Answer = std::variant<desk::common::Reply, int, Typed>;

    std::vector<Prompt> m_prompts;
    std::deque<Answer> m_answers;
    desk::common::Prompter *m_previous = nullptr;
};

} // namespace tests
