#pragma once

#include <QList>

namespace platform::scheduler {

// Places the appointments of one day column side by side where they overlap: each goes into
// the first lane free at its start, and every appointment of a group of overlapping ones
// shares that group's number of lanes.
class DayLayout {
public:
    struct Span {
        double top = 0;    // minutes from the column's start
        double bottom = 0; // at least top
    };
    struct Placement {
        int lane = 0;
        int lanes = 1;
    };

    // spans in the order of their tops; one placement per span, in the same order.
    static QList<Placement> arrange(const QList<Span> &spans);
};

} // namespace platform::scheduler
