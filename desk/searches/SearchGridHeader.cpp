/*
 * Draws the title row of a search grid: titles that can be clicked and moved, on the fixed-cell
 * colour, with the sorted section shown only as setSortedSection() last stored it. The style
 * option of each section is first built by QHeaderView and then overridden, so the arrow and the
 * sorted colour come from m_sorted and m_state and never from QHeaderView's own sort indicator.
 */
#include "desk/searches/SearchGridHeader.h"

#include <QStyleOptionHeader>

namespace desk::searches {

SearchGridHeader::SearchGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    // The marker is drawn from setSortedSection(); Qt's own indicator would flip on clicks.
    setSortIndicatorShown(false);
    QPalette look = palette();
    look.setColor(QPalette::Button, fixedColour());
    look.setColor(QPalette::Window, fixedColour());
    setPalette(look);
}

QColor SearchGridHeader::fixedColour()
{
    return QColor(0xF9, 0xF6, 0xE5);
}

QColor SearchGridHeader::sortedColour()
{
    return QColor(0xFE, 0xD5, 0x99);
}

void SearchGridHeader::setSortedSection(int logical, SortState state)
{
    // The same section and direction again needs no repaint.
    if (logical == m_sorted && state == m_state)
        return;
    m_sorted = logical;
    m_state = state;
    viewport()->update();
}

void SearchGridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Cleared first so that every section other than the sorted one draws without an arrow,
    // whatever the base option carried.
    option->sortIndicator = QStyleOptionHeader::None;
    // Unsorted hides the marker and the sorted colour even while a section number is still stored.
    if (logicalIndex != m_sorted || m_state == SortState::Unsorted)
        return;
    // Qt's styles draw "SortDown" as the arrow pointing up, as an ascending marker.
    option->sortIndicator =
        m_state == SortState::Ascending ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    option->palette.setColor(QPalette::Button, sortedColour());
    option->palette.setColor(QPalette::Window, sortedColour());
}

} // namespace desk::searches
