#pragma once

#include "desk/common/FormStorage.h"

#include <QString>
#include <QStringList>

namespace outbound::magazines {

// The sort of the magazine list by its column titles. A click on a title advances that
// column's order: ascending, descending, back to the order by name; a click on another column
// keeps the direction and sorts by that column. The list opens in name order.
class MagazineSort {
public:
    // `fields`: the columns that may be sorted by (the grid's field names).
    explicit MagazineSort(QStringList fields);

    // The window is shown: the list opens in name order.
    void reset();
    // A click on the title of `field` (one of the fields; any other is ignored).
    void titleClicked(const QString &field);

    // 0 none (name order), 1 ascending, 2 descending.
    int state() const { return m_state; }
    // The column clicked last (the grid's sorted column), empty before any click.
    const QString &sortedField() const { return m_sortedField; }
    // The marker the title of `field` shows.
    desk::common::SortMarker marker(const QString &field) const;
    // The list's order: "order by DESCRIZIONE", "order by FAX", "order by FAX desc" (the note
    // by its text).
    QString orderBy() const;

private:
    QStringList m_fields;
    int m_state = 0;
    QString m_sortFieldName;
    QString m_sortedField;
    bool m_columnChanged = true;
};

} // namespace outbound::magazines
