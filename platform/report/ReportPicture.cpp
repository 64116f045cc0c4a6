/*
 * Paints a picture, stretched or fitted and centred in its area, after reducing it to kPictureDpi,
 * and draws the border around the whole area rather than the picture.
 */
#include "platform/report/ReportPicture.h"

#include "platform/report/RenderContext.h"
#include "platform/report/ReportUnits.h"

#include <QPainter>

#include <cmath>

namespace platform::report {

void ReportPicture::paint(QPainter &painter, const QRectF &area, const RenderContext &context) const
{
    Q_UNUSED(context);
    painter.save();
    if (!m_picture.isNull()) {
        QRectF target = area;
        if (!m_stretch) {
            const QSizeF fitted = QSizeF(m_picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
            target = QRectF(QPointF(), fitted);
            target.moveCenter(area.center());
        }
        // The limit is the target's size in pixels at kPictureDpi. A target 192 units (2 inches)
        // wide allows 400 pixels, and a wider picture is scaled down to that before drawing.
        const QSize limit(int(std::ceil(target.width() / kUnitsPerInch * kPictureDpi)),
                          int(std::ceil(target.height() / kUnitsPerInch * kPictureDpi)));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_picture.width() > limit.width() || m_picture.height() > limit.height()) {
            painter.drawImage(
                target, m_picture.scaled(limit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            painter.drawImage(target, m_picture);
        }
    }
    if (m_border) {
        painter.setPen(QPen(Qt::black, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
    }
    painter.restore();
}

} // namespace platform::report
