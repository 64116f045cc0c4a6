#pragma once

#include "platform/report/ReportItem.h"

#include <QImage>

namespace platform::report {

// A picture box: the picture stretched to the box (or, when not stretched, scaled to fit and
// centred). An empty box prints nothing but its border, when it has one.
class ReportPicture : public ReportItem {
public:
    explicit ReportPicture(const QRectF &geometry) : ReportItem(geometry) {}

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    void clear() { m_picture = QImage(); }
    bool hasPicture() const { return !m_picture.isNull(); }

    void setStretch(bool stretch) { m_stretch = stretch; }
    void setBorder(bool border) { m_border = border; }

    void paint(QPainter &painter, const QRectF &area, const RenderContext &context) const override;

    // Pictures are reduced to this resolution before painting, so that a report of many
    // photos stays a file of reasonable size.
    static constexpr double kPictureDpi = 200.0;

private:
    QImage m_picture;
    bool m_stretch = true;
    bool m_border = false;
};

} // namespace platform::report
