/*
 * Splits a text into fields at single separator characters, with fields and positions counted from
 * 1. getToken finds its field's start through tokenStart, then reads up to the next separator or
 * the end of the text.
 */
#include "Tokens.h"

namespace desk::common {

CharSet::CharSet(std::initializer_list<QChar> members)
{
    for (QChar c : members)
        m_members.append(c);
}

qsizetype countTokens(const QString &text, const CharSet &separators)
{
    if (text.isEmpty())
        return 0;
    qsizetype count = 1;
    // The last character is not checked, so a trailing separator adds no field: «a|b|» counts 2.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (separators.contains(text.at(i)))
            ++count;
    }
    return count;
}

qsizetype tokenStart(qsizetype n, const QString &text, const CharSet &separators)
{
    if (n < 1)
        return 0;
    // Index (0-based) right after the (n - 1)-th separator.
    qsizetype start = 0;
    for (qsizetype found = 0; found < n - 1; ++found) {
        qsizetype i = start;
        while (i < text.size() && !separators.contains(text.at(i)))
            ++i;
        if (i == text.size())
            return 0; // fewer than n - 1 separators
        start = i + 1;
    }
    // Returns a 1-based position. For «a|b|», field 2 starts at 3, while field 3 would start past
    // the end and gives 0.
    return start < text.size() ? start + 1 : 0;
}

QString getToken(qsizetype n, const QString &text, const CharSet &separators)
{
    const qsizetype start = tokenStart(n, text, separators);
    if (start == 0)
        return QString();
    qsizetype end = start - 1;
    while (end < text.size() && !separators.contains(text.at(end)))
        ++end;
    return text.mid(start - 1, end - (start - 1));
}

} // namespace desk::common
