#pragma once

#include <QString>

namespace desk::common {

// Lists kept in one text, items separated by a separator ("Sì;No;Annulla"). A trailing
// separator adds no item, so "a;b;" and "a;b" both hold two items, while an empty item in the
// middle ("a;;b") counts. Items are numbered from 1.

// 0 for an empty text; otherwise the number of separators, plus 1 when the text does not end
// with the separator. An empty separator makes a non-empty text one item.
int countListItems(const QString &text, const QString &separator);

// Item n (1-based), or an empty text when there is no such item.
QString getListItem(int n, const QString &text, const QString &separator);

} // namespace desk::common
