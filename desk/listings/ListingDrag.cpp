/*
 * Stateless helpers for the listing grid as a drag source toward the magazine-sending window.
 * starts judges a mouse move against the button, the modifiers, the grid and the window. text
 * builds the dragged row's payload from five named columns. endMessage turns the drop result into
 * a status text.
 */
#include "desk/listings/ListingDrag.h"

#include "desk/common/ListingDragText.h"

#include "desk/data/MemTable.h"

namespace desk::listings {

QString ListingDrag::text(const desk::data::MemTable &table, int row)
{
    // A column the table lacks is passed on as an empty field rather than stopping the drag text.
    const auto cell = [&](const char *field) {
        const int column = table.columnIndex(QString::fromLatin1(field));
        return column < 0 ? QString() : table.displayText(row, column);
    };
    return desk::common::ListingDragText::compose(cell("ID_ANNUNCIO_IMMOBILE"), cell("RIFERIMENTO"),
                                                  cell("NR_LOCALI"), cell("COMUNE"),
                                                  cell("FOTOSN"));
}

bool ListingDrag::starts(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int rowsShown,
                         bool magazineWindowOpen, const QPoint &start, const QPoint &now)
{
    if (buttons != Qt::LeftButton)
        return false;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (rowsShown <= 0 || !magazineWindowOpen)
        return false;
    // Either axis alone is enough: a move of (3, 10) from the start begins a drag, while (9, 9)
    // does not.
    return qAbs(now.x() - start.x()) >= kThreshold || qAbs(now.y() - start.y()) >= kThreshold;
}

QString ListingDrag::endMessage(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return {};
    case Qt::IgnoreAction:
        return QStringLiteral("Drop cancelled");
    case Qt::LinkAction:
        return QStringLiteral("Scrap file created successfully");
    default:
        return QStringLiteral("Can't drop - unknown reason.");
    }
}

} // namespace desk::listings
