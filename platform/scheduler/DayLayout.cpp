#include "platform/scheduler/DayLayout.h"

#include <algorithm>

namespace platform::scheduler {

QList<DayLayout::Placement> DayLayout::arrange(const QList<Span> &spans)
{
    QList<Placement> placements(spans.size());
    QList<double> laneEnds; // bottom of the last span of each lane of the current group
    qsizetype groupStart = 0;
    double groupBottom = 0;

    const auto closeGroup = [&](qsizetype end) {
        for (qsizetype i = groupStart; i < end; ++i)
            placements[i].lanes = std::max<int>(1, int(laneEnds.size()));
        laneEnds.clear();
        groupStart = end;
    };

    for (qsizetype i = 0; i < spans.size(); ++i) {
        const Span &span = spans.at(i);
        // Zero-length spans still take room, so that they can be seen and picked.
        const double bottom = std::max(span.bottom, span.top + 1);
        if (i > groupStart && span.top >= groupBottom)
            closeGroup(i);
        if (i == groupStart)
            groupBottom = bottom;
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) > span.top)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds << bottom;
        else
            laneEnds[lane] = bottom;
        placements[i].lane = lane;
        groupBottom = std::max(groupBottom, bottom);
    }
    closeGroup(spans.size());
    return placements;
}

} // namespace platform::scheduler
