#pragma once

#include "platform/report/ReportItem.h"

#include <QColor>

namespace platform::report {

// A rule: horizontal along the top of its geometry when the geometry is wider than high,
// otherwise vertical along its left edge.
class ReportLine : public ReportItem {
public:
    explicit ReportLine(const QRectF &geometry, const QColor &colour = Qt::black,
                        double width = 0.75)
        : ReportItem(geometry), m_colour(colour), m_width(width)
    {
    }

    void paint(QPainter &painter, const QRectF &area, const RenderContext &context) const override;

private:
    QColor m_colour;
    double m_width = 0.75;
};

} // namespace platform::report
