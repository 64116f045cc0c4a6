#pragma once

#include "desk/searches/SortCycle.h"

#include <QColor>
#include <QHeaderView>

namespace desk::searches {

// The title row of a search grid: clickable titles in the grid's fixed-cell colour; the
// sorted column's title shows the marker of its direction on the sorted-title colour. The
// marker follows only setSortedSection(): a click never changes it by itself.
class SearchGridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SearchGridHeader(QWidget *parent = nullptr);

    // The logical section of the sorted column (-1: none) and its direction.
    void setSortedSection(int logical, SortState state);
    int sortedSection() const { return m_sorted; }
    SortState sortedState() const { return m_state; }

    // RGB(249, 246, 229): titles and the other fixed cells.
    static QColor fixedColour();
    // RGB(254, 213, 153): the sorted column's title while its marker shows.
    static QColor sortedColour();

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    int m_sorted = -1;
    SortState m_state = SortState::Unsorted;
};

} // namespace desk::searches
