/*
 * Counts and picks the items of a separator-joined text. getListItem checks n against
 * countListItems first, so its walk always finds n-1 separators.
 */
#include "desk/common/ListItems.h"

namespace desk::common {

int countListItems(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    const int separators = int(text.count(separator));
    // "a;b;" has 2 separators and ends with one, giving 2; "a;b" has 1 and does not, giving 2 as
    // well.
    return text.endsWith(separator) ? separators : separators + 1;
}

QString getListItem(int n, const QString &text, const QString &separator)
{
    if (n < 1 || n > countListItems(text, separator))
        return {};
    if (separator.isEmpty())
        return text;
    qsizetype start = 0;
    for (int i = 1; i < n; ++i)
        start = text.indexOf(separator, start) + separator.size();
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

} // namespace desk::common
