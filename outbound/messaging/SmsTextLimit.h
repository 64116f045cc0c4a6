#pragma once

#include <QString>

namespace outbound::messaging {

// One edit of the SMS text: at `at`, the text `replaced` gave way to `inserted`.
struct SmsTextEdit {
    qsizetype at = 0;
    QString replaced;
    QString inserted;
};

// The limit of the SMS form's text: 160 characters as the gateway counts them, each line
// break two (it goes as CR LF).
//
// Design note: the text box tells only that its text changed, and the document's own report
// of an edit cannot be trusted for where it happened (an insertion at the start of a line is
// reported as the whole line removed and put back). So the edit is found by comparing the
// text before and after: what stayed at the end is what follows the caret, which stands just
// past what was put in; what stayed at the start is the rest. Where the text around the edit
// repeats what was put in, the split between the two is not unique, but every split gives
// the same text once the part that does not fit is cut from the end of what was put in.
class SmsTextLimit {
public:
    static constexpr int kMaxLength = 160;

    // The length as the gateway counts it.
    static int counted(const QString &text);

    // The edit that turned `before` into `after`; `caret` is where the cursor stands after
    // it (a caret that does not stand past the edit, as after a programmatic change, is not
    // used).
    static SmsTextEdit editBetween(const QString &before, const QString &after, qsizetype caret);

    // How many characters of edit.inserted fit, at the front of it, when the rest of `after`
    // stays: all of them when `after` is within the limit.
    static qsizetype fittingLength(const SmsTextEdit &edit, const QString &after);
};

} // namespace outbound::messaging
