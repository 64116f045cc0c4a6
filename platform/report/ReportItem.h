#pragma once

#include <QRectF>

class QPainter;

namespace platform::report {

class RenderContext;

// One item of a band: a label, a picture or a rule, placed in report units relative to the
// band's top left corner. Items are owned by their band.
class ReportItem {
public:
    explicit ReportItem(const QRectF &geometry) : m_geometry(geometry) {}
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    const QRectF &geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometry) { m_geometry = geometry; }
    void setTop(double top) { m_geometry.moveTop(top); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // The height the item takes when printed: its design height, or more for an item that
    // grows with its contents.
    virtual double printHeight(const RenderContext &context) const;
    // Paints the item into `area` (its geometry, moved and grown by the band's layout).
    virtual void paint(QPainter &painter, const QRectF &area,
                       const RenderContext &context) const = 0;

private:
    QRectF m_geometry;
    bool m_visible = true;
};

} // namespace platform::report
