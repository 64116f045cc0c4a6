/*
 * Applies a per-cell rule to the text colour as the delegate builds each cell's style option.
 */
#include "desk/searches/RowTextColour.h"

namespace desk::searches {

RowTextColour::RowTextColour(Rule rule, QObject *parent)
    : QStyledItemDelegate(parent), m_rule(std::move(rule))
{
}

void RowTextColour::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_rule)
        return;
    const bool selected = option->state & QStyle::State_Selected;
    const QColor colour = m_rule(index, selected);
    if (!colour.isValid())
        return;
    // Selected cells draw their text with HighlightedText, so the rule's colour goes into that
    // role then.
    option->palette.setColor(selected ? QPalette::HighlightedText : QPalette::Text, colour);
}

} // namespace desk::searches
