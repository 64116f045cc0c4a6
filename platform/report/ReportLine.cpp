/*
 * Paints a rule along the top or left edge of its area, with a square area counting as horizontal;
 * the render context is not needed.
 */
#include "platform/report/ReportLine.h"

#include <QPainter>

namespace platform::report {

void ReportLine::paint(QPainter &painter, const QRectF &area, const RenderContext &context) const
{
    Q_UNUSED(context);
    painter.save();
    painter.setPen(QPen(m_colour, m_width));
    if (area.width() >= area.height())
        painter.drawLine(area.topLeft(), area.topRight());
    else
        painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.restore();
}

} // namespace platform::report
