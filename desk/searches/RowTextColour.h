#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace desk::searches {

// Draws the cells of some rows in a text colour of their own (inactive listings in red,
// owners in blue). The rule gets the cell and whether it is selected and returns the colour,
// or an invalid QColor for the normal look.
class RowTextColour : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Rule = std::function<QColor(const QModelIndex &cell, bool selected)>;

    RowTextColour(Rule rule, QObject *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Rule m_rule;
};

} // namespace desk::searches
