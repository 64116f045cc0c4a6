#pragma once

#include <QRect>
#include <QSize>

class QMdiSubWindow;

namespace outbound::magazines {

// Where the sending window and the listing search go when the sending window opens the search
// for the drag it asks for: side by side in the client area, the sending window at the left
// edge with its height, the search to its right over the area's whole height. Each keeps at
// least its minimum width; the search gets at least half the area when the sending window can
// give it up. Sizes are the frames' (title bar and border included).
struct SearchBeside {
    QRect sending;
    QRect search;

    static SearchBeside plan(const QSize &area, const QRect &sending, const QSize &sendingMinimum,
                             const QSize &searchMinimum);

    // Places the two frames by the plan, inside the area of the sending window's frame.
    static void place(QMdiSubWindow &sending, QMdiSubWindow &search);
};

} // namespace outbound::magazines
