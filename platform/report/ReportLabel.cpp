/*
 * Measures and paints a text box. printHeight() and paint() share the flags and the padded text
 * area, and both use the render context's device font, so the height a growing label asks for
 * matches the text painted into it.
 */
#include "platform/report/ReportLabel.h"

#include "platform/report/RenderContext.h"
#include "platform/report/ReportUnits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace platform::report {

// A font equal to a default QFont counts as none given and becomes the 8-point report font.
ReportLabel::ReportLabel(const QRectF &geometry, const QString &text, const QFont &font)
    : ReportItem(geometry), m_text(text), m_font(font == QFont() ? reportFont(8) : font)
{
}

void ReportLabel::setGrows(bool grows)
{
    m_grows = grows;
    if (grows)
        m_wordWrap = true;
}

int ReportLabel::textFlags() const
{
    int flags = int(m_alignment);
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF ReportLabel::textArea(const QRectF &area) const
{
    // Padding applies only to a bordered box and only at the sides; the grown height adds one
    // kPadding to the height.
    const double padding = m_border ? kPadding : 0.0;
    return area.adjusted(padding, 0, -padding, 0);
}

QFont ReportLabel::fittedFont(const QFont &deviceFont, double width,
                              const QPaintDevice *device) const
{
    if (!m_shrinkToFit || m_wordWrap || width <= 0)
        return deviceFont;
    const QString text = printableText(m_text);
    QFont font = deviceFont;
    // Widths do not scale exactly with the size (rounding of advances): shrink until it fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const double needed = QFontMetricsF(font, device).horizontalAdvance(text);
        if (needed <= width)
            break;
        // Each try scales by the width's share with 2% to spare. Text 120 wide in a box 100 wide
        // at 10 points goes to about 8.2 points; after eight tries the last font is used even if
        // the text still overflows.
        font.setPointSizeF(font.pointSizeF() * width / needed * 0.98);
    }
    return font;
}

double ReportLabel::printHeight(const RenderContext &context) const
{
    const double design = geometry().height();
    if (!m_grows || m_text.isEmpty())
        return design;
    const QFontMetricsF metrics(context.deviceFont(m_font), context.device());
    const QRectF area = textArea(geometry());
    // Text laid out from the top: the vertical alignment does not change the height needed.
    const int flags = (textFlags() & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
    // The box is 1e6 units tall, so the measured height is not capped by the design height.
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, area.width(), 1.0e6), flags, printableText(m_text));
    return std::max(design, needed.height() + (m_border ? kPadding : 0.0));
}

void ReportLabel::paint(QPainter &painter, const QRectF &area, const RenderContext &context) const
{
    painter.save();
    if (m_border) {
        painter.setPen(QPen(Qt::black, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
    }
    if (!m_text.isEmpty()) {
        painter.setClipRect(area, Qt::IntersectClip);
        const QRectF text = textArea(area);
        painter.setFont(fittedFont(context.deviceFont(m_font), text.width(), context.device()));
        painter.setPen(m_colour);
        int flags = textFlags();
        // A grown label's text starts at its top, however its design height was aligned.
        if (m_grows && area.height() > geometry().height())
            flags = (flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
        painter.drawText(text, flags, printableText(m_text));
    }
    painter.restore();
}

} // namespace platform::report
