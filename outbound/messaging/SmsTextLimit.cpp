#include "outbound/messaging/SmsTextLimit.h"

#include <algorithm>

namespace outbound::messaging {

int SmsTextLimit::counted(const QString &text)
{
    return int(text.size() + text.count(QLatin1Char('\n')));
}

SmsTextEdit SmsTextLimit::editBetween(const QString &before, const QString &after, qsizetype caret)
{
    // What stayed at the end: from the caret on, when that is the end of `before` too.
    qsizetype tail = after.size() - caret;
    const bool caretPastEdit = caret >= 0 && tail >= 0 && tail <= before.size() &&
                               QStringView(after).right(tail) == QStringView(before).right(tail);
    const qsizetype shorter = std::min(before.size(), after.size());
    if (!caretPastEdit) {
        qsizetype head = 0;
        while (head < shorter && before.at(head) == after.at(head))
            ++head;
        tail = 0;
        while (tail < shorter - head &&
               before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
            ++tail;
    }
    // What stayed at the start, up to the part that stayed at the end.
    const qsizetype headBound = std::min(before.size(), after.size()) - tail;
    qsizetype head = 0;
    while (head < headBound && before.at(head) == after.at(head))
        ++head;
    return {head, before.mid(head, before.size() - tail - head),
            after.mid(head, after.size() - tail - head)};
}

qsizetype SmsTextLimit::fittingLength(const SmsTextEdit &edit, const QString &after)
{
    int over = counted(after) - kMaxLength;
    qsizetype keep = edit.inserted.size();
    while (over > 0 && keep > 0) {
        --keep;
        over -= edit.inserted.at(keep) == QLatin1Char('\n') ? 2 : 1;
    }
    // Never half of a character that takes two code units.
    if (keep > 0 && keep < edit.inserted.size() && edit.inserted.at(keep - 1).isHighSurrogate())
        --keep;
    return keep;
}

} // namespace outbound::messaging
