#pragma once

#include <QPoint>
#include <QString>

namespace desk::data {
class MemTable;
}

namespace desk::listings {

// The listing search as the drag source of the magazine-sending window (which reads the
// text): ListingDragText is "ID|RIF|NR_LOCALI|COMUNE|FOTOSN" of one row, each field as the
// grid shows it (152|A123|3|Bologna|S; rooms "3,5"; an empty field an empty part).
class ListingDrag {
public:
    static constexpr int kThreshold = 10; // pixels from where the button went down

    // The text of the table's row (a row of the table, filter and sort aside).
    static QString text(const desk::data::MemTable &table, int row);

    // Whether a move starts a drag: the left button alone, no Shift, Ctrl or Alt, at least one
    // row shown, the magazine-sending window open, and the pointer 10 pixels or more away
    // from `start` across or down.
    static bool starts(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int rowsShown,
                       bool magazineWindowOpen, const QPoint &start, const QPoint &now);

    // What the window says when a drag ends with `action`; empty for a copy.
    static QString endMessage(Qt::DropAction action);
};

} // namespace desk::listings
